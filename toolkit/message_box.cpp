/*
 * Shows message boxes through the backend. Once a test has queued an answer or taken the shown
 * boxes, it instead answers them from a queue without showing anything. The Hooks state is shared
 * by every box, and the test mode, once on, stays on.
 */
#include "toolkit/message_box.h"

#include "data/catalog.h"
#include "toolkit/backend.h"
#include "toolkit/focus_return.h"
#include "toolkit/window_rules.h"

#include <deque>
#include <utility>

namespace sg8 {

namespace {

struct Hooks {
    bool answeredByTests = false;
    std::deque<std::optional<MessageResult>> answers;  ///< nothing: the user pressed Enter
    std::vector<ShownMessage> shown;
};

Hooks& hooks()
{
    static Hooks instance;
    return instance;
}

}  // namespace

std::vector<MessageButton> messageButtons(MessageStyle style)
{
    switch (style) {
    case MessageStyle::YesNo: return {{tr("是(&Y)"), MessageResult::Yes}, {tr("否(&N)"), MessageResult::No}};
    case MessageStyle::YesNoCancel:
        return {{tr("是(&Y)"), MessageResult::Yes}, {tr("否(&N)"), MessageResult::No}, {tr("取消"), MessageResult::Cancel}};
    case MessageStyle::Ok: break;
    }
    return {{tr("确定"), MessageResult::Ok}};
}

MessageResult messageBox(std::string_view text, MessageStyle style, std::string_view caption, MessageIcon icon,
                         std::optional<MessageResult> defaultAnswer)
{
    // Enter's answer is fixed before either path, so the recorded default is the one the real box
    // would use.
    const MessageResult enter = defaultAnswer.value_or(messageButtons(style).front().answer);
    Hooks& state = hooks();
    if (!state.answeredByTests) {
        // The focus is noted before the box takes it and given back afterwards.
        const FocusReturn focus;
        const MessageResult answer = backend::showMessageBox(text, style, caption, icon, enter);
        focus.restore();
        return answer;
    }
    const bool queued = !state.answers.empty();
    // A queued nullopt stands for pressing Enter; with nothing queued, the box gets the answer of
    // closing it.
    const MessageResult answer = queued ? state.answers.front().value_or(enter) : closedBoxAnswer(style);
    if (queued) state.answers.pop_front();
    state.shown.push_back({std::string(text), std::string(caption), style, icon, queued, enter});
    return answer;
}

void setNextAnswerByEnter()
{
    hooks().answeredByTests = true;
    hooks().answers.push_back(std::nullopt);
}

void setNextAnswer(MessageResult answer)
{
    hooks().answeredByTests = true;
    hooks().answers.push_back(answer);
}

std::size_t dropUnusedAnswers() { return std::exchange(hooks().answers, {}).size(); }

std::vector<ShownMessage> takeShownMessages()
{
    // Taking the records switches to test mode too, so later boxes are recorded even without
    // queued answers.
    hooks().answeredByTests = true;
    return std::exchange(hooks().shown, {});
}

}  // namespace sg8
