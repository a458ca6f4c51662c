/*
 * Runs the modal editor for one general of the model. It copies the record into working_, fills
 * each control from kEditorBindings, and on confirm writes the controls back into that copy and
 * stores it with storeGeneral. While filling, it remembers each text box's shown text and each
 * list's shown selection and extra item in shownTexts_ and shownLists_. confirmEdit compares
 * against these so that untouched fields stay exactly as read. All number boxes are checked before
 * any field is written, and a failure leaves both the record and the window as they were.
 */
#include "ui/editor/editor_window.h"

#include "data/catalog.h"
#include "data/list_values.h"
#include "data/numbers.h"
#include "toolkit/message_box.h"
#include "ui/editor/editor_design.h"
#include "ui/editor/editor_mapping.h"
#include "ui/editor/number_box_reading.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace sg8 {

namespace {

std::string utf8Of(const Text& text) { return textToUtf8(text).bytes(); }
// Reads a box leniently through textToInt and is used only for the death-year preview; confirmEdit
// reads number boxes with readNumberBox instead.
std::int32_t numberIn(const std::string& utf8) { return textToInt(utf8ToText(ByteString(utf8))); }

}  // namespace

EditorWindow::EditorWindow(Model& model, std::size_t index)
    : model_(model), index_(index), window_(editorWindowDesign())
{
    // Only edits to lifespan refresh the death-year caption; birth year has no binding here.
    window_.bind("编辑框_寿命", ControlEvent::TextChanged, [this] { updateDeathYear(); });
    window_.bind("按钮_确认", ControlEvent::Clicked, [this] { confirmEdit(); });
    window_.bind("按钮_取消", ControlEvent::Clicked, [this] { cancelEdit(); });
    // Enter in 列传 starts a new line there and never reaches this binding.
    window_.bindKey("Enter", [this] { confirmEdit(); return true; });
    window_.bindKey("Escape", [this] { cancelEdit(); return true; });
    fillEditor();
}

void EditorWindow::fillEditor()
{
    // The record is copied into working_, so the model changes only when storeGeneral runs on
    // confirm.
    putGeneral(working_, model_.generals.at(index_));
    const CustomGeneral& general = working_;
    window_.groupBox("分组框1").setCaption(trf("武将ID：{1}", {utf8Of(intToText(general.id))}));
    for (const EditorBinding& binding : kEditorBindings) {
        const int field = fieldIndexOf(binding);
        switch (binding.how) {
        case FieldControl::TextBox: {
            EditBox box = window_.editBox(binding.control);
            box.setText(general.textField(field).utf8().bytes());
            // The text the box reports back is remembered, not the field's bytes, so the check on
            // confirm compares like with like.
            shownTexts_[std::string(binding.control)] = box.text();
            break;
        }
        case FieldControl::NumberBox:
            window_.editBox(binding.control).setText(utf8Of(intToText(general.intField(field))));
            break;
        case FieldControl::ListFromOne:
        case FieldControl::WeaponList:
        case FieldControl::ListFromZero:
            fillList(binding, general.intField(field));
            break;
        }
        if (binding.field == "lifespan") {
            // The caption comes from the record's values, not the boxes, so it does not depend on
            // where birthYear falls in the table.
            window_.label("标签15").setCaption(utf8Of(deathYearText(general.birthYear, general.lifespan)));
        }
    }
}

void EditorWindow::fillList(const EditorBinding& binding, std::int32_t value)
{
    ComboBox list = window_.comboBox(binding.control);
    ShownList& shown = shownLists_[std::string(binding.control)];
    // The list shows the record's own value: the item that carries it, else an
    // extra item that names the value.
    std::optional<int> selection = itemForValue(binding.how, value, list.count());
    if (!selection) {
        // Only a weapon list gives the extra item a number (the value itself); other lists add a
        // numberless item.
        const std::optional<std::int32_t> number =
            binding.how == FieldControl::WeaponList ? std::optional<std::int32_t>(value) : std::nullopt;
        shown.otherItem = list.addItem(extraItemText(binding.field, value), number);
        // The extra item's index is kept so that picking it again leaves the original value
        // unchanged.
        selection = shown.otherItem;
    }
    list.setSelection(*selection);
    // The selection the list itself reports is stored, which is the same source confirmEdit reads
    // from later.
    shown.selection = list.selection();
}

void EditorWindow::updateDeathYear()
{
    const std::int32_t birthYear = numberIn(window_.editBox("编辑框_出生年").text());
    const std::int32_t lifespan = numberIn(window_.editBox("编辑框_寿命").text());
    window_.label("标签15").setCaption(utf8Of(deathYearText(birthYear, lifespan)));
}

void EditorWindow::confirmEdit()
{
    // A number box that holds no whole number, or one that doesn't fit, is
    // refused before anything is stored.
    for (const EditorBinding& binding : kEditorBindings) {
        // In this first pass only number boxes are checked, and each one is checked before any
        // field changes.
        if (binding.how != FieldControl::NumberBox) continue;
        const std::string text = window_.editBox(binding.control).text();
        const auto read = readNumberBox(text);
        if (std::holds_alternative<std::int32_t>(read)) continue;
        if (std::get<NumberBoxFault>(read) == NumberBoxFault::TooBig) {
            messageBox(trf("{1}：“{2}”超出了可以保存的整数范围（{3}）。请改为这个范围内的整数；武将未作任何修改。",
                           {editorLabel(binding), text, tr(kInt32RangeText)}),
                       MessageStyle::Ok, tr("数值超出范围"), MessageIcon::Warning);
        } else {
            messageBox(trf("{1}：“{2}”不是整数。请改为整数（可以为负，空白为 0）；武将未作任何修改。",
                           {editorLabel(binding), text}),
                       MessageStyle::Ok, tr("不是整数"), MessageIcon::Warning);
        }
        // Focus moves to the first failing box in table order, and only one message is shown per
        // confirm.
        window_.focus(binding.control);
        return;
    }
    CustomGeneral& general = working_;
    for (const EditorBinding& binding : kEditorBindings) {
        const int field = fieldIndexOf(binding);
        switch (binding.how) {
        case FieldControl::TextBox: {
            const std::string text = window_.editBox(binding.control).text();
            // An untouched box keeps the field as read, exact bytes included.
            auto shown = shownTexts_.find(binding.control);
            if (shown == shownTexts_.end() || shown->second != text) {
                general.textField(field) = GeneralText::fromUtf8(ByteString(text));
            }
            break;
        }
        case FieldControl::NumberBox:
            // The first pass has already shown that every number box reads as an int32, so this
            // std::get holds the number.
            general.intField(field) = std::get<std::int32_t>(readNumberBox(window_.editBox(binding.control).text()));
            break;
        case FieldControl::ListFromOne:
        case FieldControl::WeaponList:
        case FieldControl::ListFromZero: {
            const ComboBox list = window_.comboBox(binding.control);
            const ShownList& shown = shownLists_.at(std::string(binding.control));
            const int picked = list.selection();
            // An untouched list, or its item for the record's own value, keeps the value.
            if (picked == shown.selection || picked == shown.otherItem) break;
            general.intField(field) = valueOfSelection(binding.how, picked, list.itemNumber(picked));
            break;
        }
        }
    }
    // storeGeneral writes working_ into the model at index_, and the window closes only after
    // that.
    storeGeneral(model_, index_, general);
    window_.close();
}

void EditorWindow::cancelEdit() { window_.close(); }

}  // namespace sg8
