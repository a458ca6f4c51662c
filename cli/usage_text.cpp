/*
 * Puts the command-line parser's help and usage errors into the program's language, and lays out
 * help by terminal columns rather than bytes. TranslatedFormatter swaps CLI11's English labels and
 * pads each option and subcommand line through helpLine, which measures text with displayWidth.
 * translatedProblem rebuilds CLI11's English error texts from the error's kind and the names its
 * regular expressions capture, with a generic message for anything unmatched. useTranslatedText
 * must run before options and subcommands are added so that they inherit its group and formatter;
 * groupHelpFlags runs after, once each subcommand has its own help flag.
 */
#include "cli/usage_text.h"

#include "cli/nearest_names.h"
#include "data/catalog.h"

#include <regex>
#include <string>
#include <vector>

namespace sg8::cli {
namespace {

// Written out by hand, not read from the app, so the messages that show it list these names
// whatever subcommands exist.
constexpr std::string_view kSubcommandList = "list、export、import、set、fields、check、backups、restore、diff";

/// How many columns a terminal gives the text: two for each East Asian wide or
/// full-width character, one for any other.
std::size_t displayWidth(std::string_view text)
{
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The sequence length comes from the lead byte alone. A byte in 0x80–0xBF falls in the
        // two-byte bucket, which is why continuation bytes are filtered out below.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits. Example, 中 as E4 B8 AD: length 3, mask 0x0F
        // gives 0x4, then 0x138, then 0x4E2D, which lies in 0x2E80–0xA4CF and counts two columns.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // The size check keeps a sequence cut short at the end of the text from reading past it.
        for (std::size_t k = 1; k < length && at + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        }
        at += length;
        // A continuation byte met as a lead starts no character and adds no width.
        if ((lead & 0xC0) == 0x80) continue;
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                          (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
                          (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

/// A help line: the name padded to `column` display columns (on a line of its
/// own when it is as wide), then the description, its further lines indented alike.
std::string helpLine(const std::string& name, const std::string& description, std::size_t column)
{
    // The two-space indent is part of the measured width. For example, with column 34, "  --format
    // TEXT" is 15 columns wide and gets 19 spaces of padding.
    std::string line = "  " + name;
    const std::size_t width = displayWidth(line);
    if (!description.empty()) {
        // Branching on width against column keeps column minus width from going below zero: a name
        // as wide as the column pushes the description to the next line.
        line += width >= column ? "\n" + std::string(column, ' ') : std::string(column - width, ' ');
        for (const char c : description) {
            line += c;
            // Each newline in the description is followed by column spaces, so later lines start
            // under the first.
            if (c == '\n') line += std::string(column, ' ');
        }
    }
    return line + "\n";
}

/// CLI11's help layout with its headings and the option groups' rules in the program's language.
class TranslatedFormatter : public CLI::Formatter {
public:
    TranslatedFormatter()
    {
        label("Usage", std::string(tr("用法")));
        label("OPTIONS", std::string(tr("选项")));
        label("SUBCOMMAND", std::string(tr("子命令")));
        label("SUBCOMMANDS", std::string(tr("子命令")));
        label("Positionals", std::string(tr("参数")));
        label("REQUIRED", std::string(tr("（必需）")));
        label("TEXT", std::string(tr("文本")));
        label("INT", std::string(tr("整数")));
        label("Needs", std::string(tr("需要")));
        label("Excludes", std::string(tr("不能与之同用")));
        // get_column_width in make_option and make_subcommand reads this value.
        column_width(34);
    }

    std::string make_description(const CLI::App* app) const override
    {
        std::string description = app->get_description();
        const std::size_t least = app->get_require_option_min();
        const std::size_t most = app->get_require_option_max();
        // A requirement of exactly one gets its own wording. Otherwise a minimum takes precedence
        // over a maximum, so min 2, max 3 shows only "at least 2".
        if (least == 1 && most == 1) {
            description += "\n" + std::string(tr("[以下选项须用且只能用其中一个]"));
        } else if (least > 0) {
            description += "\n" + trf("[以下选项至少要用 {1} 个]", {std::to_string(least)});
        } else if (most > 0) {
            description += "\n" + trf("[以下选项最多能用 {1} 个]", {std::to_string(most)});
        }
        // An empty description yields nothing rather than a lone newline.
        return description.empty() ? std::string() : description + "\n";
    }

    // CLI11 pads the names' column by bytes, which leaves Chinese help ragged: padded here by display width.
    std::string make_option(const CLI::Option* option, bool positional) const override
    {
        return helpLine(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option),
                        get_column_width());
    }

    std::string make_subcommand(const CLI::App* sub) const override
    {
        return helpLine(sub->get_display_name(true), sub->get_description(), get_column_width());
    }

    std::string make_option_opts(const CLI::Option* option) const override
    {
        // A checked option shows its type as "TEXT:<what the check allows>".
        std::string text = CLI::Formatter::make_option_opts(option);
        // Only the first occurrence of each is replaced by a space, leaving the check's own
        // description, such as oneOf's, after the option name.
        for (const auto& [english, chinese] : {std::pair<std::string, std::string>{" TEXT:", " "}, {" INT:", " "}}) {
            if (const std::size_t at = text.find(english); at != std::string::npos) text.replace(at, english.size(), chinese);
        }
        return text;
    }

    std::string make_expanded(const CLI::App* sub) const override
    {
        // An option group is headed "[Option Group: <name>]": "[<name>]" here.
        std::string text = CLI::Formatter::make_expanded(sub);
        const std::string english = "[Option Group: ";
        // Text that does not begin with the prefix is left as CLI11 wrote it.
        if (text.starts_with(english)) text.replace(0, english.size(), "[");
        return text;
    }
};

/// "a,b,c" as "a、b 和 c" (or "a、b 或 c"): `last` is the pattern that joins the last two.
std::string joinNames(const std::string& list, std::string_view last)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma - start);
        // Only leading spaces are trimmed, since CLI11 writes the list as "a, b, c".
        name.erase(0, name.find_first_not_of(' '));
        names.push_back(std::move(name));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // A list without a comma yields one name, which is returned as it is.
    std::string joined = names[0];
    for (std::size_t i = 1; i < names.size(); ++i) {
        // Example, "--a, --b, --c" with "{1} 或 {2}": the first step gives "--a、--b", the last
        // gives "--a、--b 或 --c".
        joined = trf(i + 1 == names.size() ? last : tr("{1}、{2}"), {joined, names[i]});
    }
    return joined;
}

/// CLI11's English message in the program's language, from the error's kind and the names in it.
std::string translatedProblem(const CLI::Error& error)
{
    const std::string name = error.get_name();
    const std::string text = error.what();
    std::smatch m;
    // An error about extra arguments carries the subcommand's name in place of its kind.
    if (std::regex_match(text, m, std::regex(R"(The following arguments? (?:was|were) not expected: (.*))"))) {
        return trf("多余的参数：{1}", {m[1].str()});
    }
    if (name == "RequiredError") {
        if (text == "A subcommand is required") {
            return trf("需要一个子命令（{1}）", {kSubcommandList});
        }
        // This more specific message, which includes how many were given, is tried before the
        // general "is required" forms.
        if (std::regex_match(text, m, std::regex(R"(Exactly 1 option from \[(.*)\] is required and \d+ were given)"))) {
            return trf("{1} 只能用其中一个", {joinNames(m[1], N_("{1} 和 {2}"))});
        }
        if (std::regex_match(text, m, std::regex(R"((?:Exactly|At least) 1 option from \[(.*)\] is required)"))) {
            return trf("需要 {1} 中的一个", {joinNames(m[1], N_("{1} 或 {2}"))});
        }
        // The bare "X is required" pattern is the widest, so it comes last.
        if (std::regex_match(text, m, std::regex(R"((\S+) is required)"))) return trf("缺少 {1}", {m[1].str()});
    } else if (name == "ArgumentMismatch") {
        if (std::regex_match(text, m, std::regex(R"((\S+): \d+ required .* missing)"))) {
            return trf("{1} 后面缺少值", {m[1].str()});
        }
        if (std::regex_match(text, m, std::regex(R"((\S+): At Most \d+ required but received \d+)"))) {
            return trf("{1} 只能给一个值", {m[1].str()});
        }
        if (std::regex_match(text, m, std::regex(R"((\S+) was given a disallowed flag override)"))) {
            return trf("{1} 不带值", {m[1].str()});
        }
        if (std::regex_match(text, m, std::regex(R"(Expected .* arguments to (\S+), got \d+)"))) {
            return trf("{1} 的值的个数不对", {m[1].str()});
        }
    } else if (name == "ValidationError") {
        // The program's own validators speak its language already: "--format: <why>".
        if (std::regex_match(text, m, std::regex(R"((\S+): (.*))"))) return trf("{1}：{2}", {m[1].str(), m[2].str()});
    } else if (name == "ConversionError") {
        if (std::regex_match(text, m, std::regex(R"((\S+): too many inputs for a flag)"))) {
            return trf("{1} 只能用一次", {m[1].str()});
        }
        if (std::regex_match(text, m, std::regex(R"(The value (.*) is not an allowed value for (\S+))"))) {
            // The captures are swapped so that the option name comes first and the rejected value
            // second.
            return trf("{1} 不能取值 {2}", {m[2].str(), m[1].str()});
        }
        // Every other conversion failure gets this one generic text.
        return std::string(tr("参数的值不对"));
    } else if (name == "ExcludesError") {
        if (std::regex_match(text, m, std::regex(R"((\S+) excludes (\S+))"))) {
            return trf("{1} 不能与 {2} 同用", {m[1].str(), m[2].str()});
        }
    } else if (name == "RequiresError") {
        if (std::regex_match(text, m, std::regex(R"((\S+) requires (\S+))"))) {
            return trf("{1} 需要与 {2} 同用", {m[1].str(), m[2].str()});
        }
    }
    return std::string(tr("命令行有误"));
}

}  // namespace

std::optional<std::string> unknownSubcommandText(const CLI::App& app, const std::vector<std::string>& arguments)
{
    // arguments[0] is the program itself. With no first argument, an empty one, or an option,
    // nothing is returned and CLI11 handles the rest.
    if (arguments.size() < 2 || arguments[1].empty() || arguments[1].front() == '-') return std::nullopt;
    const std::string& given = arguments[1];
    std::vector<std::string> names;
    // Passing an empty filter lists every subcommand, not just the parsed ones. An exact name
    // match means the argument is valid.
    for (const CLI::App* sub : app.get_subcommands({})) {
        if (sub->get_name() == given) return std::nullopt;
        names.push_back(sub->get_name());
    }
    const std::vector<std::string> near = nearestNames(given, names, 1);
    // When nearestNames offers nothing, the message falls back to listing every subcommand.
    const std::string problem = near.empty() ? trf("没有子命令 {1}（子命令有 {2}）", {given, kSubcommandList})
                                             : trf("没有子命令 {1}，最接近的是 {2}", {given, near.front()});
    return "sg8gen: " + trf("{1}。\n运行 {2} --help 查看用法。", {problem, "sg8gen"}) + "\n";
}

void useTranslatedText(CLI::App& app)
{
    app.formatter(std::make_shared<TranslatedFormatter>());
    // Only options added after this call take this default group.
    app.option_defaults()->group(std::string(tr("选项")));
    app.set_help_flag("-h,--help", std::string(tr("显示这段帮助并退出")));
    app.group(std::string(tr("子命令")));
}

CLI::Validator oneOf(std::vector<std::string> values)
{
    std::string description;
    // The description is built up pairwise, giving "a 或 b 或 c". It is also the text that
    // make_option_opts shows after " TEXT:".
    for (const std::string& value : values) description = description.empty() ? value : trf("{1} 或 {2}", {description, value});
    return CLI::Validator(
        [values, description](std::string& value) {
            for (const std::string& allowed : values) {
                if (value == allowed) return std::string();
            }
            return trf("应为 {1}，却是 {2}", {description, value});
        },
        description);
}

void groupHelpFlags(CLI::App& app)
{
    for (CLI::App* sub : app.get_subcommands({})) {
        // A subcommand can have no help flag, so its null pointer is skipped.
        if (CLI::Option* help = sub->get_help_ptr()) help->group(std::string(tr("选项")));
    }
}

std::string usageErrorText(const CLI::App& app, const CLI::Error& error)
{
    std::string command;
    // With no filter this lists only the parsed subcommands, and the last one names the command,
    // as in "sg8gen import".
    for (const CLI::App* sub : app.get_subcommands()) command = sub->get_name();
    const std::string program = command.empty() ? "sg8gen" : "sg8gen " + command;
    return program + ": " + trf("{1}。\n运行 {2} --help 查看用法。", {translatedProblem(error), program}) + "\n";
}

}  // namespace sg8::cli
