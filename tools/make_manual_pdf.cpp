// Typesets the user's manual (HTML kept in resources/manual/) into the PDF that Help > User
// Manual opens from the resource folder. Run by the build with the offscreen platform:
//   make_manual_pdf INPUT.html OUTPUT.pdf

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_manual_pdf INPUT.html OUTPUT.pdf\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manual_pdf: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString html = QString::fromUtf8(in.readAll());

    // Written beside the target and renamed over it only when complete, so that a failed run
    // never leaves a half-written manual for the program to open.
    const QString partial = args.at(2) + QStringLiteral(".partial");
    {
        QPdfWriter writer(partial);
        writer.setTitle(QStringLiteral("Korvane User's Manual"));
        writer.setCreator(QStringLiteral("Korvane"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));

        QTextDocument document;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        document.setDefaultFont(font);
        document.setHtml(html);
        // The document lays itself out on the writer's pages.
        document.print(&writer);
    }
    QFile out(partial);
    if (out.size() < 1024) {
        std::fprintf(stderr, "make_manual_pdf: writing %s failed\n", qPrintable(partial));
        out.remove();
        return 1;
    }
    QFile::remove(args.at(2));
    if (!out.rename(args.at(2))) {
        std::fprintf(stderr, "make_manual_pdf: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
