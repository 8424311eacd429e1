#pragma once

#include <QWidget>

// Base of the program's view controllers: a view that reports every appearance as a screen
// view named after its class. Subclasses declare Q_OBJECT, so the report carries their own
// class name.
class VKLViewController : public QWidget {
    Q_OBJECT
public:
    explicit VKLViewController(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};
