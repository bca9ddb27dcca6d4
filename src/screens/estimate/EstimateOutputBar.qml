import QtQuick
import Tavlo
import Tavlo.Core

// The estimate's ways out: copy, PDF, receipt, print. Filled in by the work on them.
Item {
    implicitHeight: 0
}
