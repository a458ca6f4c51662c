#include "cli/commands.h"
#include "cli/change_lines.h"
#include "cli/console.h"
#include "cli/usage_text.h"
#include "data/catalog.h"
#include "data/field_labels.h"
#include "data/general_comparison.h"

#include <memory>
#include <string>

namespace sg8::cli {
namespace {

// A line for a general whose place moved, then one line per field in which the paired generals differ.
void describePair(const GeneralPair& pair, const GeneralList& a, const GeneralList& b, std::string& out)
{
    // Positions are shown 1-based: a pair at index 2 in A and 4 in B gives "3 → 5".
    if (pair.moved()) {
        out += generalTitle(pair.before, a[pair.before]) + "\t" + std::string(tr("位置")) + "\t" +
               std::to_string(pair.before + 1) + " → " + std::to_string(pair.after + 1) + "\n";
    }
    appendChangeLines(pair.before, a[pair.before], b[pair.after], out);
}

int runDiff(const std::string& fileA, const std::string& fileB)
{
    std::optional<LoadedFile> a = loadForCommand("diff", fileA);
    // A load failure gives 2 rather than 1, so exit code 1 always means the files differ.
    if (!a) return kExitUsage;
    std::optional<LoadedFile> b = loadForCommand("diff", fileB);
    if (!b) return kExitUsage;

    const GeneralsComparison comparison = compareGenerals(a->generals, b->generals).value();
    std::string out;
    for (const GeneralPair& pair : comparison.changed) describePair(pair, a->generals, b->generals, out);
    // Indices in onlyBefore point into A's list and those in onlyAfter into B's, so each is titled
    // from its own file.
    for (std::size_t i : comparison.onlyBefore) out += generalTitle(i, a->generals[i]) + "\t" + trf("只在 {1} 中", {fileA}) + "\n";
    for (std::size_t i : comparison.onlyAfter) out += generalTitle(i, b->generals[i]) + "\t" + trf("只在 {1} 中", {fileB}) + "\n";
    if (a->trailerValue != b->trailerValue) {
        out += std::string(tr("结尾值")) + "\t" + std::to_string(a->trailerValue) + " → " + std::to_string(b->trailerValue) + "\n";
    }
    if (!writeStdout(out)) {
        reportError("diff", tr("写入标准输出失败。"));
        return kExitUsage;
    }
    // Every difference adds a line, so empty output means the files match.
    return out.empty() ? kExitOk : kExitFailed;
}

}  // namespace

void addDiffCommand(CLI::App& app, int& exitCode)
{
    CLI::App* command = app.add_subcommand(
        "diff",
        std::string(tr("比较两个存档中的武将与结尾值。武将按 ID 配对：A 中第 k 个 ID 为 X 的武将与 B 中第 k 个 ID 为 X 的武将相比；"
                       "余下的武将按位置配对：A 的第 N 名与 B 的第 N 名相比（例如 ID 被改过的武将）；再余下的只在一个文件中。"
                       "每个不同的字段输出一行，以制表符分隔：第 N 名武将（A 中的位置与 ID）、字段（编辑器中的名称与英文字段名，--keys en 时只写英文字段名）、旧值 → 新值（文本加引号）；"
                       "位置变了的武将多一行“位置”（A 中的名次 → B 中的名次）；只在一个文件中的武将各一行；结尾值不同时一行。"
                       "相同时退出码为 0，不同时为 1，文件无法读取或用法错误时为 2")));
    // Held in shared_ptrs because the callback runs after this function returns; the option
    // targets must live as long as the lambda that owns them.
    auto files = std::make_shared<std::pair<std::string, std::string>>();
    auto keys = std::make_shared<std::string>();
    command->add_option("A", files->first, std::string(tr("旧的存档文件（.bytes）")))->required();
    command->add_option("B", files->second, std::string(tr("新的存档文件（.bytes）")))->required();
    command->add_option("--keys", *keys, std::string(tr("输出中的字段只写英文字段名（en）")))->check(oneOf({"en"}));
    command->callback([files, keys, &exitCode] {
        // Set before runDiff, so the change lines name each field by its English key only.
        if (*keys == "en") setFieldNaming(FieldNaming::Key);
        exitCode = runDiff(files->first, files->second);
    });
}

}  // namespace sg8::cli
