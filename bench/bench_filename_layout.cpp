// Lays out and paints 10,000 file names under icons (short and long, with 0 to 3 tag dots) with
// the name layout the icon view uses, and the same names with QFontMetrics::elidedText and
// drawText, best of three runs each. Prints both and ours / reference as the last line.
#include "BenchSupport.h"
#include "Services/Painting/VKLFilenameLayout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kNames = 10000;
constexpr double kMaxWidth = 100;
constexpr double kRadius = 4;

// Every fourth name is long enough for two lines, every eighth for a shortened second line.
QStringList makeNames()
{
    const QStringList words{"report", "Holiday", "scan",   "budget", "IMG",    "draft",
                            "notes",  "final",   "Résumé", "data",   "backup", "2026"};
    QStringList names;
    names.reserve(kNames);
    for (int i = 0; i < kNames; ++i) {
        const int count = i % 8 == 0 ? 9 : i % 4 == 0 ? 4 : 1;
        QString name;
        for (int w = 0; w < count; ++w)
            name += (w ? " " : "") + words.at((i + w * 7) % words.size());
        name += QStringLiteral(" %1.pdf").arg(i);
        names.append(name);
    }
    return names;
}

const QList<QColor>& dotsFor(int i)
{
    static const QList<QList<QColor>> sets{
        {},
        {QColor("#FF665C")},
        {QColor("#FF665C"), QColor("#438DF8")},
        {QColor("#FF665C"), QColor("#438DF8"), QColor("#65D76B")}};
    return sets.at(i % sets.size());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::isolateHome(home.path());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList names = makeNames();
    const QFont font = QGuiApplication::font();
    const QFontMetricsF metrics(font);
    const double lineHeight = std::ceil(metrics.height());
    QImage canvas(400, 200, QImage::Format_ARGB32_Premultiplied);

    VKLFilenameLayout::Look look;
    look.selection = QColor("#2F6FD8");
    look.text = Qt::black;
    look.ring = Qt::white;

    const double ours = bench::secondsOf([&] {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        for (int i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            look.tagColors = dotsFor(i);
            look.selected = i % 10 == 0;
            const auto layout = VKLFilenameLayout::fitted(name, font, QPointF(64, 10), kRadius,
                                                          look.tagColors.size(), kMaxWidth);
            layout.paint(painter, look);
        }
    });

    const double reference = bench::secondsOf([&] {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        const QRectF box(10, 10, kMaxWidth + 2 * kRadius, lineHeight);
        for (const QString& name : names) {
            const QString shown = metrics.elidedText(name, Qt::ElideMiddle, kMaxWidth);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, shown);
        }
    });

    std::printf("names: %d (a quarter on two lines, 0 to 3 tag dots)\n", kNames);
    bench::printFigure(QStringLiteral("name layout"), ours);
    bench::printFigure(QStringLiteral("elidedText + drawText"), reference);
    bench::printRatio(ours, reference);
    return 0;
}
