import QtQuick
import Tavlo
import Tavlo.Core

// A glyph of the bundled Material Icons Round font, by name.
Text {
    id: icon

    property string name
    property real size: Theme.iconM

    text: IconGlyphs.glyph(name)
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
