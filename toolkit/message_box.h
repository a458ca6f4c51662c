#pragma once

#include "data/catalog.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg8 {

/// The buttons of a message box.
enum class MessageStyle { Ok, YesNo, YesNoCancel };

enum class MessageIcon { None, Error, Question, Warning, Information };

/// The answer of a message box. Each backend maps its own answers onto these.
enum class MessageResult { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

/// Shows a message box with no owner, modal, with the buttons in the program's
/// language ("确定"; "是(Y)", "否(N)", "取消", their letters as Chinese Windows
/// shows them) whatever the system's, and waits for the answer. The box is wide enough for its
/// caption. Enter answers `defaultAnswer` (the first button when none is given).
/// Escape or closing it without a button answers Cancel for Yes/No/Cancel, No for
/// Yes/No and OK for OK.
MessageResult messageBox(std::string_view text, MessageStyle style = MessageStyle::Ok,
                         std::string_view caption = tr("信息"), MessageIcon icon = MessageIcon::None,
                         std::optional<MessageResult> defaultAnswer = std::nullopt);

/// A button of a message box: its caption, with its keyboard letter marked by
/// "&", and the answer it gives.
struct MessageButton {
    std::string_view caption;
    MessageResult answer;
};

/// The buttons of a box of `style`, left to right.
std::vector<MessageButton> messageButtons(MessageStyle style);

// Test hooks. Once a test has answered a box in advance, no box is ever shown on
// screen: each takes the next queued answer, or, when none is queued, the answer
// of closing it, and every box is recorded for the test to look at.

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageStyle style;
    MessageIcon icon;
    bool answeredInAdvance;        ///< false: no answer was queued for it
    MessageResult defaultAnswer;   ///< what Enter answers
};

void setNextAnswer(MessageResult answer);
/// The next box is answered with Enter: its default button.
void setNextAnswerByEnter();
/// Drops the answers no box has taken; returns how many there were.
std::size_t dropUnusedAnswers();
/// The boxes shown since the last call, oldest first.
std::vector<ShownMessage> takeShownMessages();

}  // namespace sg8
