#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnix"));
    QApplication::setApplicationVersion(QStringLiteral(TARNIX_VERSION));
    std::printf("Tarnix %s: the workspace window is not built yet.\n", TARNIX_VERSION);
    return 0;
}
