/*
 * Shows a modal message box built from the toolkit's text, style and icon, and maps the button the
 * user clicks back to the toolkit's answer. The buttons and their order come from messageButtons.
 * Each button is stored with its answer so the click can be matched once exec returns. The last
 * button listed also answers Escape. A box closed without a matching click takes its answer from
 * closedBoxAnswer.
 */
#include "toolkit/backend.h"
#include "toolkit/qt/qt_controls.h"
#include "toolkit/window_rules.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace sg8::backend {

namespace {

// The None case and any value the switch does not list both end in NoIcon.
QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageResult showMessageBox(std::string_view text, MessageStyle style, std::string_view caption, MessageIcon icon,
                             MessageResult defaultAnswer)
{
    QString shownText = qt::toQString(text);
    // Each CR LF pair becomes a single LF.
    shownText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QString title = qt::toQString(caption);
    QMessageBox box(qtIcon(icon), title, shownText);
    box.setWindowModality(Qt::ApplicationModal);
    // A box has its close button and nothing else in its caption.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Wide enough for the caption, with room for the title bar's buttons.
    const int captionWidth = QFontMetrics(QApplication::font()).horizontalAdvance(title) + 120;
    // The spacer fills a new bottom row across every column, so its width sets the box's least
    // width. Without a grid layout, no spacer is added.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    std::vector<std::pair<QAbstractButton*, MessageResult>> buttons;
    for (const MessageButton& button : messageButtons(style)) {
        // Yes, No and Cancel get their matching roles, and any other answer is treated as
        // accepting.
        const QMessageBox::ButtonRole role = button.answer == MessageResult::Yes      ? QMessageBox::YesRole
                                             : button.answer == MessageResult::No     ? QMessageBox::NoRole
                                             : button.answer == MessageResult::Cancel ? QMessageBox::RejectRole
                                                                                      : QMessageBox::AcceptRole;
        QPushButton* made = box.addButton(qt::toQString(button.caption), role);
        buttons.emplace_back(made, button.answer);
        if (button.answer == defaultAnswer) box.setDefaultButton(made);
    }
    // This needs the style to give at least one button, because back() is read on the list.
    box.setEscapeButton(buttons.back().first);
    box.exec();
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button) return result;
    }
    // No stored button was clicked, so the style decides the answer.
    return closedBoxAnswer(style);
}

}  // namespace sg8::backend
