// The icon font the app bundles holds every glyph the views name: it is cut down to that list
// (scripts/make-icon-font.sh), so an icon added to the table without cutting the font anew
// would draw nothing.
#include "views/icon_glyphs.h"

#include <QGuiApplication>
#include <QRawFont>
#include <QTest>

class TestIconGlyphs : public QObject {
    Q_OBJECT
private slots:
    void bundledFontHasEveryNamedGlyph();
    void unknownNameHasNoGlyph();
};

void TestIconGlyphs::bundledFontHasEveryNamedGlyph() {
    const QRawFont font(QStringLiteral(TAVLO_ICON_FONT), 24);
    QVERIFY(font.isValid());
    QCOMPARE(font.familyName(), QStringLiteral("Material Icons Round"));
    const QStringList names = IconGlyphs::names();
    QVERIFY(names.size() > 10);
    QStringList missing;
    for (const QString &name : names) {
        const QString glyph = IconGlyphs::glyph(name);
        if (glyph.size() != 1 || !font.supportsCharacter(glyph.at(0)))
            missing.append(name);
    }
    QCOMPARE(missing, QStringList());
}

void TestIconGlyphs::unknownNameHasNoGlyph() {
    QCOMPARE(IconGlyphs::glyph(QStringLiteral("no_such_icon")), QString());
    QCOMPARE(IconGlyphs::glyph(QString()), QString());
}

QTEST_MAIN(TestIconGlyphs)
#include "tst_icon_glyphs.moc"
