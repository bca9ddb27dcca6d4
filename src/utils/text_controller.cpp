#include "utils/text_controller.h"

void TextController::setText(const QString &text) {
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}
