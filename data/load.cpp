/*
 * Loads a save file. It reads the file value by value; when that fails, it reads again by the
 * cutting rules with fresh findings. What the successful reader noted then becomes warnings and a
 * round-trip verdict. The helpers here build the error texts that name the general and the byte
 * offset.
 */
#include "data/load.h"

#include "data/load_internal.h"
#include "data/save_format.h"

#include <algorithm>

namespace sg8 {

std::string nothingLoaded(const std::string& message) { return trf("{1}。未载入任何武将", {message}); }

std::string inGeneralText(int general, const std::string& message)
{
    return trf("第 {1} 名武将：{2}", {std::to_string(general), message});
}

// The general prefix goes on first and the offset after it: "第 3 名武将：… （字节偏移 120）".
Error formatError(std::string message, std::optional<std::int64_t> offset, std::optional<int> general)
{
    Error error;
    if (general) message = inGeneralText(*general, message);
    if (offset) message = trf("{1}（字节偏移 {2}）", {message, std::to_string(*offset)});
    error.message = std::move(message);
    error.offset = offset;
    error.general = general;
    return error;
}

void noteIds(Findings& findings, int general, std::int32_t first, std::int32_t second)
{
    // Equal ids give no warning; the record keeps the first id either way.
    if (first == second) return;
    findings.idWarnings.push_back(
        trf("第 {1} 名武将的两个 ID 不一致（{2} 与 {3}）：已按第一个 ID 载入，保存时两处都写入 {2}。",
            {std::to_string(general), std::to_string(first), std::to_string(second)}));
}

namespace {

std::string joinNumbers(const std::vector<int>& numbers)
{
    std::string joined;
    // At most ten numbers are listed: twelve give "1、2、…、10 等".
    const std::size_t shown = std::min<std::size_t>(numbers.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) {
        joined = i ? trf("{1}、{2}", {joined, std::to_string(numbers[i])}) : std::to_string(numbers[i]);
    }
    if (numbers.size() > shown) joined = trf("{1} 等", {joined});
    return joined;
}

void describe(LoadedFile& file, const Findings& findings, const ByteString& contents, const std::string& irregularity)
{
    std::vector<std::string_view> reasons;
    // Each remark adds one full warning and one short reason; the reasons are later joined with
    // "；" into the verdict.
    if (file.readByCuttingRules) {
        file.warnings.push_back(trf("文件格式不规范（{1}），已按分隔规则读取；保存时将按规范格式重写。", {irregularity}));
        reasons.push_back(tr("文件格式不规范"));
    }
    if (findings.leadingBytes > 0) {
        file.warnings.push_back(trf("文件开头有 {1} 个字节不属于任何值，已忽略；保存时不会写回。",
                                    {std::to_string(findings.leadingBytes)}));
        reasons.push_back(tr("开头有多余字节"));
    }
    if (!findings.olderLayout.empty()) {
        file.warnings.push_back(trf("{1} 名武将（第 {2} 名）是旧版格式，缺少三个模型部件文本；保存时将补上空文本。",
                                    {std::to_string(findings.olderLayout.size()), joinNumbers(findings.olderLayout)}));
        reasons.push_back(tr("旧版格式"));
    }
    // Every id warning is shown, but they add a single reason between them.
    for (const std::string& warning : findings.idWarnings) file.warnings.push_back(warning);
    if (!findings.idWarnings.empty()) reasons.push_back(tr("两个 ID 不一致"));
    if (findings.ignoredValues > 0) {
        file.warnings.push_back(trf("最后一名武将与结尾值之间有 {1} 个值被忽略；保存时不会写回。",
                                    {std::to_string(findings.ignoredValues)}));
        reasons.push_back(tr("结尾值之前有被忽略的值"));
    }

    // A file read value by value with nothing to remark holds exactly what the
    // encoder writes: every value is kept as it was read, texts with their exact
    // bytes. (The fuzz targets hold this against encodeSaveFile.)
    if (reasons.empty()) return;
    // The re-encoded generals are compared with the file's bytes; a negative result means they
    // match despite the remarks, and the verdict stays byte-exact.
    const std::int64_t difference = firstDifference(file.generals, file.trailerValue, contents.view());
    if (difference < 0) return;
    file.verdict.byteExact = false;
    file.verdict.firstDifference = difference;
    std::string reason;
    for (const std::string_view part : reasons) reason = reason.empty() ? std::string(part) : trf("{1}；{2}", {reason, part});
    file.verdict.reason = reason.empty() ? std::string(tr("原因不明")) : reason;
}

}  // namespace

Result<LoadedFile> loadSaveFile(const ByteString& contents)
{
    LoadedFile file;
    Findings findings;
    Result<Parsed> parsed = readByKinds(contents.view(), findings);
    std::string irregularity;
    if (!parsed) {
        const Error primary = parsed.error();
        irregularity = primary.message;
        // Findings are cleared so that nothing the failed reader noted mixes into the fallback's
        // notes.
        findings = Findings{};
        parsed = readByCuttingRules(contents.view(), findings);
        // When neither reader can make sense of the file, the value-by-value
        // reader's error says best where it goes wrong.
        if (!parsed) return primary;
        // Set only once the fallback has read the file; irregularity holds the first reader's
        // error for the warning.
        file.readByCuttingRules = true;
    }
    file.generals = std::move(parsed.value().generals);
    file.trailerValue = parsed.value().trailerValue;
    // describe needs the original bytes to find the first difference; irregularity is empty when
    // the first reader succeeded.
    describe(file, findings, contents, irregularity);
    return file;
}

}  // namespace sg8
