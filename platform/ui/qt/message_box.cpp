/*
 * Builds Qt message boxes from the toolkit-neutral Buttons and Icon choices, and converts between
 * Qt's standard buttons and the classic answer values. createMessageBox sets the text, title,
 * icon, buttons, Escape button and default button on a box allocated with new, which the caller
 * takes over and runs. answerOf maps the button a box closed with to an answer, and buttonFor goes
 * the other way.
 */
#include "qt/message_box.h"

namespace selvane::ui::qt {

QMessageBox* createMessageBox(std::string_view text, std::string_view caption, Buttons buttons, Icon icon,
                              QWidget* parent) {
    // The box is returned to the caller, who owns it; both shown callers hold it in a unique_ptr.
    // The parent may be null, which gives a top-level box.
    auto* box = new QMessageBox(parent);
    // A string_view need not be null-terminated, so its length is passed explicitly.
    box->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box->setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    // Error and Stop share Qt's Critical icon.
    switch (icon) {
        case Icon::None: box->setIcon(QMessageBox::NoIcon); break;
        case Icon::Error:
        case Icon::Stop: box->setIcon(QMessageBox::Critical); break;
        case Icon::Warning: box->setIcon(QMessageBox::Warning); break;
        case Icon::Information: box->setIcon(QMessageBox::Information); break;
        case Icon::Question: box->setIcon(QMessageBox::Question); break;
    }
    // The Escape button supplies the answer of a box dismissed without a click, so Escape on a
    // YesNo box answers No (7).
    switch (buttons) {
        case Buttons::Ok:
            box->setStandardButtons(QMessageBox::Ok);
            box->setEscapeButton(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box->setEscapeButton(QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setEscapeButton(QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box->setEscapeButton(QMessageBox::Cancel);
            break;
    }
    // The first button is the default, as on the classic boxes.
    box->setDefaultButton(buttons == Buttons::Ok || buttons == Buttons::OkCancel ? QMessageBox::Ok
                                                                                 : QMessageBox::Yes);
    return box;
}

// Any other button, including NoButton when none was chosen, answers Cancel (2).
int answerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok: return kAnswerOk;
        case QMessageBox::Yes: return kAnswerYes;
        case QMessageBox::No: return kAnswerNo;
        default: return kAnswerCancel;
    }
}

// The inverse of answerOf. An unknown value falls to Cancel, so buttonFor(3) gives
// QMessageBox::Cancel.
QMessageBox::StandardButton buttonFor(int answer) {
    switch (answer) {
        case kAnswerOk: return QMessageBox::Ok;
        case kAnswerYes: return QMessageBox::Yes;
        case kAnswerNo: return QMessageBox::No;
        default: return QMessageBox::Cancel;
    }
}

}  // namespace selvane::ui::qt
