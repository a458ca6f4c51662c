/*
 * Shows what differs between a backup version and the open file's generals. Construction starts a
 * comparison on worker_: the worker loads the version's file and compares its generals with a copy
 * of the open list, and showComparison fills the list from the result. rowGeneral_ runs in step
 * with the rows, giving for each row the version's general that 恢复此武将 can bring back. After
 * bringing one back, the comparison starts again, because the open file has changed. Without a
 * thread, the worker's job runs at once on the caller's thread.
 */
#include "ui/backups/comparison_window.h"

#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/field_value_text.h"
#include "data/fields.h"
#include "data/file_io.h"
#include "data/load.h"
#include "ui/backups/comparison_design.h"
#include "ui/main/sentence.h"

#include <memory>
#include <utility>

namespace sg8 {

namespace {

constexpr std::string_view kList = "列表_差异";

/// "ID 12 张飞": a general as the comparison names it.
std::string generalName(const CustomGeneral& general)
{
    return "ID " + std::to_string(general.id) + " " + std::string(general.surname.utf8View()) +
           std::string(general.givenName.utf8View());
}

// Places are zero-based indexes shown counted from one: place 0 reads 第 1 个.
std::string placeText(std::size_t place) { return trf("第 {1} 个", {std::to_string(place + 1)}); }

}  // namespace

ComparisonWindow::ComparisonWindow(const Model& model, BackupVersion version, BringBack bringBack)
    : model_(model), version_(std::move(version)), bringBack_(std::move(bringBack)), window_(comparisonWindowDesign())
{
    window_.bind("按钮_恢复此武将", ControlEvent::Clicked, [this] { bringBackSelected(); });
    window_.bind("按钮_关闭", ControlEvent::Clicked, [this] { window_.close(); });
    window_.bind(kList, ControlEvent::SelectionChanged, [this] { selectionChanged(); });
    window_.bindKey("Escape", [this] { window_.close(); return true; });
    startComparing();
}

void ComparisonWindow::startComparing()
{
    // rowGeneral_ is emptied here and only appended to in showComparison, which keeps it in step
    // with the rows.
    rowGeneral_.clear();
    ListView list = window_.listView(kList);
    list.setHint(tr("正在比较…"));
    list.setRows(0, {});
    window_.button("按钮_恢复此武将").setEnabled(false);
    // The worker compares copies, so that the open list may change meanwhile.
    std::function<Compared()> work = [path = version_.path, open = model_.generals] {
        Compared compared;
        Result<LoadedFile> loaded = loadSaveFile(path);
        if (!loaded) {
            compared.error = loaded.error().message;
            return compared;
        }
        compared.version = std::move(loaded->generals);
        compared.open = open;
        compared.comparison = compareGenerals(compared.version, compared.open);
        return compared;
    };
    std::function<void(Compared)> done = [this](Compared compared) { showComparison(std::move(compared)); };
    // Without a thread the comparison runs here, and its result is shown before this returns.
    if (worker_.start(work, done) == Worker::Start::NoThread) done(work());
}

void ComparisonWindow::showComparison(Compared compared)
{
    compared_ = std::move(compared);
    const std::string versionName =
        trf("{1} 的版本", {version_.savedTime.empty() ? version_.time : version_.savedTime});
    ListView list = window_.listView(kList);
    // With no comparison, the version couldn't be loaded: the caption gives the reason, and the
    // list stays empty.
    if (!compared_.comparison) {
        window_.label("标签_比较").setCaption(trf("无法读取{1}：{2}", {versionName, asSentence(compared_.error)}));
        list.setHint(tr("无法比较。"));
        return;
    }
    const GeneralsComparison& comparison = *compared_.comparison;
    std::vector<ListView::Row> rows;
    for (const GeneralPair& pair : comparison.changed) {
        const CustomGeneral& before = compared_.version[pair.before];
        const CustomGeneral& after = compared_.open[pair.after];
        const std::string name = generalName(after);
        // A general that only moved has no fields to bring back, so its rows offer nothing.
        const std::optional<std::size_t> brought =
            pair.differingFields != 0 ? std::optional<std::size_t>(pair.before) : std::nullopt;
        // One row for each differing field, plus one more if the general moved, and each row gets
        // its own entry in rowGeneral_. For example, two changed fields and a move give three
        // rows, all naming the same version index.
        for (int field = 0; field < kFieldCount; ++field) {
            if (!pair.fieldDiffers(field)) continue;
            rows.push_back({name, std::string(tr(fieldLabel(field))), fieldValueText(before, field),
                            fieldValueText(after, field)});
            rowGeneral_.push_back(brought);
        }
        if (pair.moved()) {
            rows.push_back({name, std::string(tr("位置")), placeText(pair.before), placeText(pair.after)});
            rowGeneral_.push_back(brought);
        }
    }
    // Generals on one side only can't be brought back, so their rows map to nothing.
    for (std::size_t place : comparison.onlyBefore) {
        rows.push_back({generalName(compared_.version[place]), "", trf("有（{1}）", {placeText(place)}), std::string(tr("没有"))});
        rowGeneral_.push_back(std::nullopt);
    }
    for (std::size_t place : comparison.onlyAfter) {
        rows.push_back({generalName(compared_.open[place]), "", std::string(tr("没有")), trf("有（{1}）", {placeText(place)})});
        rowGeneral_.push_back(std::nullopt);
    }
    window_.label("标签_比较").setCaption(
        trf("{1}与当前文件相比：{2} 个武将有改动，{3} 个只在备份版本中，{4} 个只在当前文件中。",
            {versionName, std::to_string(comparison.changed.size()), std::to_string(comparison.onlyBefore.size()),
             std::to_string(comparison.onlyAfter.size())}));
    // Set in any case; its text suits only the case of no rows.
    list.setHint(tr("这个版本与当前文件的武将完全相同。"));
    // The rows move into a shared vector that the row callback owns, so they last as long as the
    // list keeps that callback.
    auto shared = std::make_shared<std::vector<ListView::Row>>(std::move(rows));
    list.setRows(static_cast<int>(shared->size()), [shared](int row) {
        if (row < 0 || static_cast<std::size_t>(row) >= shared->size()) return ListView::Row(4);
        return (*shared)[static_cast<std::size_t>(row)];
    });
    if (!shared->empty()) list.selectRow(0);
    selectionChanged();
}

void ComparisonWindow::selectionChanged()
{
    const int row = window_.listView(kList).selectedRow();
    // Off while the worker runs, when nothing is selected, and for rows with no version general.
    const bool canBringBack = !comparing() && row >= 0 && static_cast<std::size_t>(row) < rowGeneral_.size() &&
                              rowGeneral_[static_cast<std::size_t>(row)].has_value();
    window_.button("按钮_恢复此武将").setEnabled(canBringBack);
}

void ComparisonWindow::bringBackSelected()
{
    const int row = window_.listView(kList).selectedRow();
    // While comparing, compared_ still holds the earlier result and rowGeneral_ is empty, so the
    // click is ignored.
    if (comparing() || !compared_.comparison || row < 0 || static_cast<std::size_t>(row) >= rowGeneral_.size()) return;
    const std::optional<std::size_t> place = rowGeneral_[static_cast<std::size_t>(row)];
    if (!place) return;
    const std::optional<BroughtBack> brought =
        bringBackGeneral(*compared_.comparison, compared_.version, compared_.open, *place);
    // bringBackGeneral may find nothing to bring, and then the open file is left alone.
    if (!brought) return;
    bringBack_(brought->place, brought->general);
    // The open file changed: what differs is worked out again.
    startComparing();
}

}  // namespace sg8
