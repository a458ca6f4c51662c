/*
 * Tests loading saved custom-general files, both from bytes and from disk. loadSaveFile reads a
 * header value of 1, a count, that many generals and a trailing int. It returns the generals, the
 * trailing value, warnings, a verdict on whether re-encoding gives back the same bytes, and
 * whether the fallback cutting rules had to read it. A file it cannot read is refused with a
 * message, a byte offset and the number of the general concerned. encodeSaveFile is the writer
 * that the round trips are checked against, FileBuilder assembles irregular files value by value,
 * and the last tests exercise the cutting rules' byte helpers.
 */
#include "data/cutting.h"
#include "data/load.h"
#include "tests/core/file_builder.h"
#include "tests/core/fixtures.h"
#include "tests/core/temp_folder.h"
#include "data/file_identity.h"
#include "data/file_io.h"
#include "data/save_format.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace sg8 {
namespace {

using testing::FileBuilder;
using testing::hex;

// Loads bytes that are expected to load. On refusal it records a failure carrying the message and
// returns an empty LoadedFile, so the test goes on.
LoadedFile loadOk(const ByteString& bytes)
{
    Result<LoadedFile> loaded = loadSaveFile(bytes);
    if (!loaded) ADD_FAILURE() << loaded.error().message;
    return loaded ? loaded.value() : LoadedFile{};
}

// True when any warning contains part as a substring; an empty list gives false.
bool mentions(const std::vector<std::string>& warnings, std::string_view part)
{
    for (const std::string& w : warnings) {
        if (w.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(Load, ReadsTheWorkedExample)
{
    // The worked example must load as exactly one general with no warnings, be byte exact, and be
    // read by the value reader rather than the cutting rules.
    const LoadedFile file = loadOk(testing::workedExampleFile());
    ASSERT_EQ(file.generals.size(), 1u);
    EXPECT_EQ(file.generals[0], testing::workedExampleGeneral());
    EXPECT_EQ(file.trailerValue, 0);
    EXPECT_TRUE(file.warnings.empty());
    EXPECT_TRUE(file.verdict.byteExact);
    EXPECT_FALSE(file.readByCuttingRules);
}

TEST(Load, ReadsAFileWithNoGenerals)
{
    // An empty list still encodes a header, a zero count and the trailer, and 77 must be read
    // back.
    const LoadedFile file = loadOk(encodeSaveFile({}, 77));
    EXPECT_TRUE(file.generals.empty());
    EXPECT_EQ(file.trailerValue, 77);
    EXPECT_TRUE(file.verdict.byteExact);
}

// Values that the cutting rules misplace: the reader by kinds and lengths must read
// them, and the file must come back byte for byte.
TEST(Load, ReadsOutOfLimitValuesAndRoundTripsThem)
{
    // Each case edits the first of two generals, or changes only the trailer. For example, 8959 is
    // 0x22FF, so its little-endian bytes begin FF 22, the two bytes the cutting rules split on. A
    // text length of 255 likewise puts an FF byte into its length.
    struct Case {
        const char* name;
        void (*edit)(CustomGeneral&);
        std::int32_t trailer;
    } cases[] = {
        {"int holding FF 22 (8959)", [](CustomGeneral& g) { g.relation = 8959; }, 0},
        {"FF 22 in every int", [](CustomGeneral& g) { for (int i = 15; i < 40; ++i) g.intField(i) = 0x22FF22FF; }, 0},
        {"portraitId -1", [](CustomGeneral& g) { g.portraitId = -1; }, 0},
        {"dialogueStyle 255", [](CustomGeneral& g) { g.dialogueStyle = 255; }, 0},
        {"id with FF bytes", [](CustomGeneral& g) { g.id = -1; }, 0},
        {"text of exactly 255 UTF-8 bytes", [](CustomGeneral& g) { g.biography = Text(std::string(255, 'x')); }, 0},
        {"text holding FF 22 in its length (8959 bytes)",
         [](CustomGeneral& g) { g.biography = Text(std::string(8959, 'y')); }, 0},
        {"trailing value with an FF byte", [](CustomGeneral&) {}, 255},
        {"trailing value -1", [](CustomGeneral&) {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneralList generals = {testing::distinctGeneral(1), testing::distinctGeneral(2)};
        c.edit(generals[0]);
        const ByteString bytes = encodeSaveFile(generals, c.trailer);
        const LoadedFile file = loadOk(bytes);
        // The loaded generals must equal the encoded ones, the verdict must be byte exact, and
        // re-encoding must give identical bytes.
        EXPECT_EQ(file.generals, generals);
        EXPECT_EQ(file.trailerValue, c.trailer);
        EXPECT_TRUE(file.verdict.byteExact) << file.verdict.reason;
        EXPECT_EQ(encodeSaveFile(file.generals, file.trailerValue), bytes);
    }
}

TEST(Load, KeepsTextsTheCodePageCantHoldByteForByte)
{
    // A Korean syllable, an emoji, a lone 0x80 byte and an embedded NUL. The literal is split
    // after \x80 so that cd is not read into a longer hex escape, and the explicit length 10 keeps
    // the NUL and what follows it.
    for (const std::string& utf8 :
         {std::string("김"), std::string("😀 emoji"), std::string("ab\x80" "cd"), std::string("nul\0inside", 10)}) {
        SCOPED_TRACE(utf8);
        CustomGeneral g;
        g.id = 5;
        g.givenName = GeneralText::fromUtf8(ByteString(utf8));
        const ByteString file = encodeSaveFile({g}, 3);
        const LoadedFile loaded = loadOk(file);
        ASSERT_EQ(loaded.generals.size(), 1u);
        // The text's UTF-8 bytes come back unchanged, and re-encoding must rebuild the file
        // exactly.
        EXPECT_EQ(loaded.generals[0].givenName.utf8().bytes(), utf8);
        EXPECT_TRUE(loaded.verdict.byteExact);
        EXPECT_EQ(encodeSaveFile(loaded.generals, loaded.trailerValue), file);
    }
}

TEST(Load, ReadsTheOlderLayoutWithEmptyModelParts)
{
    // The first general, built with the last flag set, lacks the model parts that the second one
    // has; both ids match in each.
    const ByteString bytes = FileBuilder().intValue(1).intValue(2).general(7, 7, 0, true).general(8, 8).intValue(0).bytes();
    const LoadedFile file = loadOk(bytes);
    ASSERT_EQ(file.generals.size(), 2u);
    // The missing parts load as empty texts, while the model code before them is still read.
    EXPECT_EQ(file.generals[0].modelCode.text().bytes(), "m1");
    EXPECT_TRUE(file.generals[0].modelHelmet.text().empty());
    EXPECT_TRUE(file.generals[0].modelRightShoulder.text().empty());
    EXPECT_EQ(file.generals[1].modelRightShoulder.text().bytes(), "m4");
    EXPECT_FALSE(file.readByCuttingRules);
    EXPECT_TRUE(mentions(file.warnings, "旧版格式"));
    EXPECT_FALSE(file.verdict.byteExact);
    EXPECT_NE(file.verdict.reason.find("旧版格式"), std::string::npos);
    // Re-encoding writes the missing parts as empty texts, which makes the file 18 bytes longer;
    // that is why the verdict is not byte exact.
    EXPECT_EQ(encodeSaveFile(file.generals, file.trailerValue).size(), bytes.size() + 18);
}

TEST(Load, IgnoresLeadingBytesAndValuesBeforeTheTrailingValue)
{
    // Four leading bytes come before the header, and an int 11 and a text come between the last
    // general and the trailing 42. The warnings must give those counts.
    const ByteString bytes =
        FileBuilder().raw("junk").intValue(1).intValue(1).general(3, 3).intValue(11).textValue("x").intValue(42).bytes();
    const LoadedFile file = loadOk(bytes);
    ASSERT_EQ(file.generals.size(), 1u);
    EXPECT_EQ(file.trailerValue, 42);
    EXPECT_TRUE(mentions(file.warnings, "开头有 4 个字节"));
    EXPECT_TRUE(mentions(file.warnings, "2 个值被忽略"));
    EXPECT_FALSE(file.verdict.byteExact);
    // The leading bytes make the re-encoded file differ from offset 0.
    EXPECT_EQ(file.verdict.firstDifference, 0);
}

TEST(Load, LoadsAGeneralWithMismatchedIdsInItsPlaceAndWarns)
{
    // The second general's ids are 2 and 99. It is loaded in its place with the first id and its
    // lifespan 20, the third general still follows, and the warning names both ids.
    const ByteString bytes =
        FileBuilder().intValue(1).intValue(3).general(1, 1, 10).general(2, 99, 20).general(3, 3, 30).intValue(0).bytes();
    const LoadedFile file = loadOk(bytes);
    ASSERT_EQ(file.generals.size(), 3u);
    EXPECT_EQ(file.generals[1].id, 2);
    EXPECT_EQ(file.generals[1].lifespan, 20);
    EXPECT_EQ(file.generals[2].id, 3);
    EXPECT_TRUE(mentions(file.warnings, "第 2 名武将的两个 ID 不一致（2 与 99）"));
    EXPECT_FALSE(file.verdict.byteExact);
}

TEST(Load, ReadsAnIrregularFileByTheCuttingRules)
{
    // A text whose length field says 2 while 5 UTF-8 bytes follow: the last 2 are read.
    FileBuilder builder;
    // The header, the count and the two ids 4 come first, then the surname, whose length says 2
    // although five bytes follow. The value reader cannot go on from there, so the cutting rules
    // take over and keep the last 2 bytes.
    builder.intValue(1).intValue(1).intValue(4).intValue(4).textValueClaiming(2, "abcde");
    for (int k = 0; k < 3; ++k) builder.textValue("");
    builder.intValue(0);
    for (int k = 0; k < 5; ++k) builder.textValue("");
    builder.intValue(5).intValue(1).intValue(2).textValue("");
    // Each int field from 15 to 39 holds its own index, so opaque39 reading 39 shows that the
    // fields after the damaged text landed in place.
    for (int k = 15; k <= 39; ++k) builder.intValue(k);
    // The trailing value 9 follows the last int field.
    builder.intValue(9);

    const LoadedFile file = loadOk(builder.bytes());
    ASSERT_EQ(file.generals.size(), 1u);
    EXPECT_TRUE(file.readByCuttingRules);
    EXPECT_EQ(file.generals[0].surname.text().bytes(), "de");
    EXPECT_EQ(file.generals[0].opaque39, 39);
    EXPECT_EQ(file.trailerValue, 9);
    EXPECT_TRUE(mentions(file.warnings, "不规范"));
    EXPECT_FALSE(file.verdict.byteExact);
}

TEST(Load, RefusesWhatItCantRead)
{
    // One regular general, to be cut short in the truncation case.
    const ByteString oneGeneral = encodeSaveFile({testing::distinctGeneral(1)}, 0);
    struct Case {
        const char* name;
        ByteString bytes;
        const char* says;
        // general is the general number the error must name, or none when the file is refused
        // before any general.
        std::optional<int> general;
    } cases[] = {
        {"empty file", ByteString(), "文件是空的", {}},
        {"no int at all", ByteString(std::string("hello")), "没有任何整数值", {}},
        {"first value 2", FileBuilder().intValue(2).intValue(0).intValue(0).bytes(), "不是 1", {}},
        {"only the header", FileBuilder().intValue(1).bytes(), "武将数", {}},
        {"negative count", FileBuilder().intValue(1).intValue(-1).intValue(0).bytes(), "负数", {}},
        {"huge count", FileBuilder().intValue(1).intValue(0x7FFFFFFF).intValue(0).bytes(), "最多只能容纳", {}},
        {"fewer values than the count needs",
         ByteString(std::string(oneGeneral.view().substr(0, 250))), "提前结束", 1},
        {"a text where an int belongs",
         FileBuilder().intValue(1).intValue(1).intValue(1).textValue("x").general(1, 1).intValue(0).bytes(), "应为整数值", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<LoadedFile> loaded = loadSaveFile(c.bytes);
        ASSERT_FALSE(loaded);
        // The message is checked by substring, so text around the expected part may vary.
        EXPECT_NE(loaded.error().message.find(c.says), std::string::npos) << loaded.error().message;
        EXPECT_EQ(loaded.error().general, c.general) << loaded.error().message;
    }
}

TEST(Load, TruncationAtAnyByteNeverLoadsWrongData)
{
    const GeneralList generals = {testing::distinctGeneral(1), testing::distinctGeneral(2)};
    const ByteString whole = encodeSaveFile(generals, 5);
    // Cuts the file at every length from 0 up to one byte short of whole.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Result<LoadedFile> loaded = loadSaveFile(ByteString(std::string(whole.view().substr(0, n))));
        if (loaded) {
            // Only a file cut inside its trailing value may still load, and says so.
            EXPECT_GE(n, whole.size() - 6) << n;
            // A cut that still loads must give both generals intact and must warn.
            EXPECT_EQ(loaded->generals, generals);
            EXPECT_FALSE(loaded->warnings.empty());
        }
    }
}

// Loading from disk reads a regular file piece by piece and any other one whole:
// either way it gives what loading the same bytes gives.
TEST(Load, AFileOnDiskLoadsAsItsBytesDo)
{
    const CustomGeneral first = testing::distinctGeneral(1);
    CustomGeneral longText = testing::distinctGeneral(2);
    // 3 << 20 is 3,145,728 x bytes, followed by one multi-byte character.
    longText.biography = GeneralText::fromUtf8(std::string(3 << 20, 'x') + "传");  // spans several pieces
    GeneralList many;
    // 5000 generals make a file large enough to be read in many pieces of whole generals.
    for (int i = 0; i < 5000; ++i) many.push_back(testing::distinctGeneral(i));
    // Irregular only at its end, after pieces of whole generals have been taken apart.
    std::string lateIrregular = encodeSaveFile(many, -1).bytes();
    // Six bytes inserted just before the trailing value make the file irregular only at its end.
    lateIrregular.insert(lateIrregular.size() - kValueOverhead, std::string("\x22\x09\0\0\0\xFF", 6));
    // Damaged near the start of a large file: refused by what its start shows.
    const std::size_t secondGeneral = 2 * kValueOverhead + (encodeSaveFile({many[0]}, 0).size() - 3 * kValueOverhead);
    std::string earlyDamage = encodeSaveFile(many, -1).bytes();
    earlyDamage[secondGeneral] = '\x01';  // the second general's id has no kind
    // A text length past its text near the start: the value reader refuses it,
    // the cutting rules read it, from the whole file.
    std::string earlyLength = encodeSaveFile(many, -1).bytes();
    earlyLength[4 * kValueOverhead + 4] = '\x01';  // the high byte of the first surname's length

    struct Case {
        const char* name;
        ByteString bytes;
    } cases[] = {
        {"regular", encodeSaveFile({first, longText}, 5)},
        {"regular, many pieces of whole generals", encodeSaveFile(many, -1)},
        {"no generals", encodeSaveFile({}, 3)},
        {"irregular after many pieces", ByteString(lateIrregular)},
        {"damaged near the start of a large file", ByteString(earlyDamage)},
        {"a wrong length near the start of a large file", ByteString(earlyLength)},
        {"leading bytes", FileBuilder().raw("ab").intValue(1).intValue(1).general(7, 7).intValue(0).bytes()},
        {"older layout", FileBuilder().intValue(1).intValue(1).general(7, 7, 0, true).intValue(0).bytes()},
        {"ids that differ", FileBuilder().intValue(1).intValue(1).general(7, 8).intValue(0).bytes()},
        {"values before the trailing one",
         FileBuilder().intValue(1).intValue(1).general(7, 7).intValue(9).textValue("t").intValue(0).bytes()},
        {"no trailing value", FileBuilder().intValue(1).intValue(1).general(7, 7).bytes()},
        {"cut inside a general", ByteString(encodeSaveFile({first, first}, 0).bytes().substr(0, 300))},
        {"a length past the end", FileBuilder().intValue(1).intValue(1).textValueClaiming(1 << 30, "x").bytes()},
        {"empty", ByteString()},
    };
    // Every case is written to the same path, replacing the previous file.
    testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder / "f.bytes";
        ASSERT_TRUE(replaceFile(file, c.bytes));
        const Result<LoadedFile> fromBytes = loadSaveFile(c.bytes);
        const Result<LoadedFile> fromDisk = loadSaveFile(file);
        // Both ways must agree on success. On refusal, the disk message must contain the bytes
        // message, since it may add the file's name and more around it.
        ASSERT_EQ(fromDisk.ok(), fromBytes.ok());
        if (!fromBytes) {
            EXPECT_NE(fromDisk.error().message.find(fromBytes.error().message), std::string::npos)
                << fromDisk.error().message;
            continue;
        }
        EXPECT_EQ(fromDisk->generals, fromBytes->generals);
        EXPECT_EQ(fromDisk->trailerValue, fromBytes->trailerValue);
        EXPECT_EQ(fromDisk->warnings, fromBytes->warnings);
        EXPECT_EQ(fromDisk->verdict.byteExact, fromBytes->verdict.byteExact);
        EXPECT_EQ(fromDisk->verdict.firstDifference, fromBytes->verdict.firstDifference);
        EXPECT_EQ(fromDisk->readByCuttingRules, fromBytes->readByCuttingRules);
        // A disk load must also report the size and content hash of exactly the bytes that were
        // written.
        ASSERT_TRUE(fromDisk->identity);
        EXPECT_EQ(fromDisk->identity->size, c.bytes.size());
        EXPECT_EQ(fromDisk->identity->hash, ContentHash::of(c.bytes.view()));
    }
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// Refusing a damaged file costs memory by the damage's place, not the file's
// size: a 1 GiB file damaged a few kilobytes in is refused, with the damage
// named, by a process that may use 400 MB of address space in all.
TEST(Load, AHugeFileDamagedNearItsStartIsRefusedWithinAMemoryLimit)
{
    GeneralList start;
    // Twelve generals; the trailer is then dropped, so the reader expects a 13th.
    for (int i = 0; i < 12; ++i) start.push_back(testing::distinctGeneral(i));
    std::string bytes = encodeSaveFile(start, 0).bytes();
    bytes.resize(bytes.size() - kValueOverhead);  // no trailing value: the 13th general comes next
    const std::size_t damage = bytes.size();
    bytes += '\x01';                              // where its id's kind should be
    const std::int32_t announced = 4'000'000;     // as many as 1 GiB could hold
    // The count's kind byte is at offset 6, so its value occupies offsets 7 to 10. This writes
    // 4,000,000 there, low byte first.
    for (int b = 0; b < 4; ++b) bytes[7 + b] = static_cast<char>((announced >> (8 * b)) & 0xFF);
    testing::TempFolder folder;
    const std::filesystem::path huge = folder / "huge.bytes";
    ASSERT_TRUE(writeWholeFile(huge, {ByteString(bytes)}));
    // Extending the file leaves everything after the written bytes reading as zeros.
    std::filesystem::resize_file(huge, kLargestReadableFile);  // the rest is sparse zeros

    // The pipe carries the error message from the child to the parent.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    // The child caps its address space and loads the file. It exits 0 only if the file was refused
    // and the whole message was written, with 3, 2 or 4 marking the other outcomes. _exit skips
    // the exit handlers it would otherwise share with the parent.
    if (child == 0) {
        ::close(report[0]);
        const rlimit limit{400'000'000, 400'000'000};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        const Result<LoadedFile> loaded = loadSaveFile(huge);
        if (loaded) ::_exit(2);
        const std::string& message = loaded.error().message;
        ::_exit(::write(report[1], message.data(), message.size()) == static_cast<ssize_t>(message.size()) ? 0 : 4);
    }
    ASSERT_GT(child, 0);
    ::close(report[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal, for example by an abort after a failed allocation under the
    // limit, fails here.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << message;
    // The message must name general 13 and the exact byte offset of the damage.
    EXPECT_NE(message.find("第 13 名武将"), std::string::npos) << message;
    EXPECT_NE(message.find("字节偏移 " + std::to_string(damage)), std::string::npos) << message;
}
#endif

// A file's errors name it by its name, say what is wrong and that nothing was loaded.
TEST(Load, ReadsAFileFromDiskOrSaysWhyNot)
{
    Result<LoadedFile> missing = loadSaveFile(std::filesystem::path("/nonexistent/x.bytes"));
    ASSERT_FALSE(missing);
    // The whole message is compared. It names the file by its name only, not its folder.
    EXPECT_EQ(missing.error().message,
              "无法读取“x.bytes”：找不到该文件或它所在的文件夹（打开文件时出错）。未载入任何武将");

    testing::TempFolder folder;
    std::string damaged = testing::workedExampleFile().bytes();
    // Offset 6 is the count's kind byte, so the error must give offset 6 both in its text and in
    // error().offset.
    damaged[6] = '\x01';  // the count's kind byte
    ASSERT_TRUE(replaceFile(folder / "坏.bytes", ByteString(damaged)));
    Result<LoadedFile> refused = loadSaveFile(folder / "坏.bytes");
    ASSERT_FALSE(refused);
    // rfind with position 0 returning 0 checks that the message starts with the fixed prefix that
    // names the file.
    EXPECT_EQ(refused.error().message.rfind("无法载入“坏.bytes”：文件已损坏，或者不是自创武将存档。详情：", 0), 0u)
        << refused.error().message;
    EXPECT_NE(refused.error().message.find("字节偏移 6"), std::string::npos) << refused.error().message;
    EXPECT_EQ(refused.error().offset, 6);
    EXPECT_NE(refused.error().message.find("。未载入任何武将"), std::string::npos) << refused.error().message;
    // The way back: the history of the versions before each save.
    EXPECT_NE(refused.error().message.find("sg8gen restore " + pathToUtf8(folder / "坏.bytes")), std::string::npos)
        << refused.error().message;
    EXPECT_NE(refused.error().message.find("“备份…”窗口"), std::string::npos) << refused.error().message;
}

TEST(CuttingRules, CutTheWorkedExampleInto33Segments)
{
    // Splitting on 0x22 and 0xFF gives 33 segments. Segment 0 is the header 1, and segments 2 and
    // 3 begin with 1001 in little-endian order (E9 03).
    const std::vector<ByteString> segments = collectSegments(testing::workedExampleFile(), 0x22, 0xFF);
    ASSERT_EQ(segments.size(), 33u);
    EXPECT_EQ(segments[0], hex("01 00 00 00"));
    EXPECT_EQ(segments[2], hex("E9 03 00 00"));
    EXPECT_EQ(segments[3], hex("E9 03 00 00 FF 01 03 00 00 00 E7 94 B2 FF 01 00 00 00 00 FF 01 00 00 00 00 FF "
                               "01 00 00 00 00"));
    EXPECT_EQ(segments[7], hex("02 00 00 00 FF 01 00 00 00 00"));
    // Empty input gives no segments.
    EXPECT_TRUE(collectSegments(ByteString(), 0x22, 0xFF).empty());
}

TEST(CuttingRules, FindAndExtractCheckEveryIndex)
{
    // The bytes are x, a, quote, 1, 2, 0xFF, z, so the quote is byte 3 counting from 1.
    const ByteString b(std::string("xa\"12\xFFz"));
    // Positions count from 1, and a start below 1 searches from the first byte.
    EXPECT_EQ(findBytesFrom(b, ByteString(std::string("\"")), -3), 3);
    EXPECT_EQ(findBytesFrom(b, ByteString(std::string("x")), 2), -1);
    // A start past the end, or an empty text to search, gives -1.
    EXPECT_EQ(findBytesFrom(b, ByteString(std::string("z")), 100), -1);
    EXPECT_EQ(findBytesFrom(ByteString(), ByteString(std::string("z")), 1), -1);
    // extractBetween returns the bytes after the marker up to the 0xFF byte. A missing marker, or
    // one with no 0xFF after it, gives an empty result.
    EXPECT_EQ(extractBetween(b, ByteString(std::string("\"")), 0xFF, 1).bytes(), "12");
    EXPECT_TRUE(extractBetween(b, ByteString(std::string("q")), 0xFF, 1).empty());
    EXPECT_TRUE(extractBetween(b, ByteString(std::string("z")), 0xFF, 1).empty());
}

}  // namespace
}  // namespace sg8
