// The DWG conversion against fake `dwg2dxf` scripts put first on the search
// path. Every case also proves that no temporary folder is left behind.
#include "lib/dwg_conversion.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "lib/child_process.h"
#include "lib/command_error.h"

namespace vandrel {
namespace {
namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Bare file names, so two listings are equal when the same names are there, whatever the files
// hold.
std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Drawings live in <root>/drawings (granted), fake converters in <root>/bin,
// the conversion's temporary folders in <root>/tmp (TMPDIR).
class DwgConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "vandrel-dwg-test-XXXXXX").string();
    // Canonical, because the conversion opens the drawing without following links and the system's
    // temporary folder may be reached through one.
    root_ = fs::canonical(mkdtemp(templ.data()));
    for (const char* dir : {"drawings", "bin", "tmp", "elsewhere"}) fs::create_directory(root_ / dir);
    saved_path_ = getenv("PATH") ? getenv("PATH") : "";
    saved_tmpdir_ = getenv("TMPDIR") ? std::optional<std::string>(getenv("TMPDIR")) : std::nullopt;
    // The fake converter's folder comes first; the system folders stay for the tools the scripts
    // call, such as cat and head.
    setenv("PATH", ((root_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    // The conversion takes its base folder from temp_directory_path, which reads TMPDIR, so its
    // private folders land where TearDown can look for them.
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    write_all(drawing(), "DWG-BYTES");
    // Only this folder is granted; `elsewhere` stays outside for the refusal case.
    scope_.allow_directory((root_ / "drawings").string(), permissions::DirectoryDepth::Recursive);
  }

  void TearDown() override {
    // Helpers that left the converter's session are out of the runner's reach.
    std::ifstream helpers(root_ / "helpers");
    // Without a helper the file is absent and the loop ends at once. The check for a positive
    // number matters because kill treats 0 and negative numbers as process groups.
    for (pid_t pid; helpers >> pid;)
      if (pid > 0) ::kill(pid, SIGKILL);
    // Has to come before remove_all, which would wipe the evidence.
    EXPECT_TRUE(listing(root_ / "tmp").empty()) << "a temporary folder was left behind";
    setenv("PATH", saved_path_.c_str(), 1);
    if (saved_tmpdir_) {
      setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
    } else {
      // An unset TMPDIR is not the same as an empty one, hence the optional.
      unsetenv("TMPDIR");
    }
    fs::remove_all(root_);
  }

  fs::path drawing() const { return root_ / "drawings" / "plan.dwg"; }

  // A fake converter; `body` runs under /bin/sh with the drawing as $1.
  void install_converter(const std::string& body, fs::perms perms = fs::perms::owner_all) {
    const fs::path script = root_ / "bin" / "dwg2dxf";
    write_all(script, "#!/bin/sh\n" + body + "\n");
    // A file made through ofstream has no execute permission, so the mode is set afterwards; the
    // default lets the owner run it.
    fs::permissions(script, perms);
  }

  // Folds both outcomes into one string, so a test compares a single value, and the prefix keeps
  // converted text from passing for an error. Another exception type is not caught and fails the
  // test.
  std::string convert(const std::string& path, DwgConversionLimits limits = {}) {
    try {
      return "ok:" + convert_dwg_to_dxf(path, scope_, limits);
    } catch (const CommandError& e) {
      return std::string("error:") + e.what();
    }
  }

  fs::path root_;
  permissions::FsScope scope_;
  std::string saved_path_;
  std::optional<std::string> saved_tmpdir_;
};

// The DXF it writes holds the drawing's bytes, so a test sees which file was converted.
const char* kGoodConverter = "{ printf '0\\nSECTION\\n'; cat \"$1\"; } > \"${1%.*}.dxf\"";

// A helper in a session of its own, out of reach of the runner's group kill,
// that holds both output streams open for minutes. It records its process id
// in <root>/helpers, for the test to end it, before the converter goes on.
const char* kHelperInNewSession =
    "setsid sh -c 'echo $$ >>\"$0\"; exec sleep 300' \"${0%/*}/../helpers\" </dev/null & "
    "until [ -s \"${0%/*}/../helpers\" ]; do sleep 0.05; done; ";

// `body` is the script under its first line, and `expected` is the whole string from convert,
// prefix included.
struct ConverterCase {
  const char* name;
  std::string body;
  std::string expected;
};

// Shows the case by name in failure messages, where googletest would otherwise print the struct's
// bytes.
void PrintTo(const ConverterCase& c, std::ostream* os) { *os << c.name; }

// Built on the fixture, so each case gets its own folder tree and its own check for leftovers.
class DwgConverterOutcome : public DwgConversion, public ::testing::WithParamInterface<ConverterCase> {};

TEST_P(DwgConverterOutcome, AnswersTheTextOrTheExactError) {
  install_converter(GetParam().body);
  EXPECT_EQ(convert(drawing().string()), GetParam().expected);
}

// Standard output stays out of the error text: `chatter` does not appear, the line on standard
// error does. Octal 351 is a lone byte that is not UTF-8 and comes back as the replacement
// character EF BF BD, whereas similar bytes in the DXF itself fail the conversion. A converter
// killed by a signal counts as failed, and what it wrote before dying is still shown.
INSTANTIATE_TEST_SUITE_P(
    Converters, DwgConverterOutcome,
    ::testing::Values(
        ConverterCase{"Success", kGoodConverter, "ok:0\nSECTION\nDWG-BYTES"},
        ConverterCase{"FailureWithDiagnostic", "echo 'not a DWG file' >&2; echo chatter; exit 3",
                      "error:dwg2dxf failed: not a DWG file\n"},
        ConverterCase{"FailureWithInvalidUtf8Diagnostic", "printf 'bad \\351 byte' >&2; exit 1",
                      "error:dwg2dxf failed: bad \xEF\xBF\xBD byte"},
        ConverterCase{"KilledBySignal", "echo dying >&2; kill -9 $$", "error:dwg2dxf failed: dying\n"},
        ConverterCase{"SuccessWithoutOutput", "exit 0", "error:dwg2dxf did not produce a DXF file"},
        ConverterCase{"OutputNotUtf8", "printf '0\\n\\377\\376' > \"${1%.*}.dxf\"",
                      "error:Failed to read converted DXF: stream did not contain valid UTF-8"},
        // Far more than a pipe holds, on both streams, before the output is written.
        ConverterCase{"LoudConverterIsDrained",
                      std::string("head -c 3000000 /dev/zero; head -c 3000000 /dev/zero >&2; ") + kGoodConverter,
                      "ok:0\nSECTION\nDWG-BYTES"},
        ConverterCase{"HelperLeftInANewSession", std::string(kHelperInNewSession) + kGoodConverter,
                      "ok:0\nSECTION\nDWG-BYTES"},
        ConverterCase{"FailureBesideAHelperLeftInANewSession",
                      std::string(kHelperInNewSession) + "echo 'not a DWG file' >&2; exit 3",
                      "error:dwg2dxf failed: not a DWG file\n"}),
    [](const ::testing::TestParamInfo<ConverterCase>& info) { return std::string(info.param.name); });

TEST_F(DwgConversion, AFloodOnStandardErrorGivesABoundedErrorThatKeepsItsEnd) {
  // 64 MiB of noise, then the line that says what went wrong.
  install_converter("head -c 67108864 /dev/zero | tr '\\0' 'n' >&2; echo 'REAL REASON' >&2; exit 1");
  const std::string message = convert(drawing().string());
  EXPECT_TRUE(message.starts_with("error:dwg2dxf failed: [cut: only the last 4096 of 67108876 bytes shown]\n"))
      << message.substr(0, 200);
  EXPECT_TRUE(message.ends_with("nnnREAL REASON\n")) << message.substr(message.size() - 50);
  // The 200 spare bytes leave room for the prefix and the cut mark.
  EXPECT_LT(message.size(), 4096u + 200u);
}

// Tries the runner without the conversion: the count covers all 20000000 zero bytes and the three
// of END, while the kept text stops at kKeptStreamBytes.
TEST(ChildProcess, KeepsOnlyTheEndOfAFloodedStream) {
  const ChildOutcome outcome =
      run_child({"/bin/sh", "-c", "head -c 20000000 /dev/zero >&2; printf END >&2"}, "/", std::chrono::seconds(60));
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.standard_error_bytes, 20000003u);
  EXPECT_EQ(outcome.standard_error.size(), kKeptStreamBytes);
  // Zero bytes right before END show that the kept part is the unbroken tail of the stream.
  EXPECT_TRUE(outcome.standard_error.ends_with(std::string(10, '\0') + "END"));
}

// Opening a pipe for reading waits for a writer, and none comes here. The conversion sees that it
// is no regular file and refuses it before opening it.
TEST_F(DwgConversion, AFifoAsTheDrawingIsNotFoundAndBlocksNothing) {
  install_converter(kGoodConverter);
  const fs::path fifo = root_ / "drawings" / "pipe.dwg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(convert(fifo.string()), "error:File not found: " + fifo.string());
}

TEST_F(DwgConversion, MissingConverterGivesTheFourLineHint) {
  // Drops the system folders as well, so that a real `dwg2dxf` on the machine is not found
  // instead.
  setenv("PATH", (root_ / "bin").c_str(), 1);
  const std::string message = convert(drawing().string());
  EXPECT_EQ(message, "error:" + missing_converter_message());
  EXPECT_EQ(message.rfind("error:dwg2dxf not found. Install LibreDWG:\n", 0), 0u);
  // Three newlines and none at the end make four lines.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 3);
  EXPECT_NE(message.back(), '\n');
  // Debian 12 has no LibreDWG package; the hint must not promise one.
  EXPECT_EQ(message.find("apt install"), std::string::npos);
}

// The script is there but its owner may not execute it, and this must not be answered with the
// install hint.
TEST_F(DwgConversion, ConverterThatCannotBeExecutedIsAStartFailure) {
  install_converter(kGoodConverter, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(convert(drawing().string()), "error:Failed to run dwg2dxf: Permission denied");
}

// The script would sleep for 30 seconds against a limit of 300 ms. Its line on standard error is
// not part of the answer, which names the limit alone.
TEST_F(DwgConversion, HangingConverterIsStoppedAtTheTimeLimit) {
  install_converter("echo started >&2; sleep 30; " + std::string(kGoodConverter));
  EXPECT_EQ(convert(drawing().string(), DwgConversionLimits{std::chrono::milliseconds(300)}),
            "error:Failed to run dwg2dxf: timed out after 300 ms");
}

// The script's first act is to create `ran`, so a missing `ran` afterwards proves that it was not
// started.
TEST_F(DwgConversion, MissingDrawingIsReportedWithoutStartingTheConverter) {
  install_converter("touch \"" + (root_ / "ran").string() + "\"; " + kGoodConverter);
  const std::string missing = (root_ / "drawings" / "gone.dwg").string();
  EXPECT_EQ(convert(missing), "error:File not found: " + missing);
  // The folder exists and is granted, yet it is no regular file, so it gets the same answer as a
  // missing drawing.
  EXPECT_EQ(convert((root_ / "drawings").string()), "error:File not found: " + (root_ / "drawings").string());
  EXPECT_FALSE(fs::exists(root_ / "ran"));
}

TEST_F(DwgConversion, DrawingOutsideTheScopeIsRefusedWithoutStartingTheConverter) {
  install_converter("touch \"" + (root_ / "ran").string() + "\"; " + kGoodConverter);
  const fs::path outside = root_ / "elsewhere" / "plan.dwg";
  write_all(outside, "DWG");
  EXPECT_EQ(convert(outside.string()), "error:forbidden path: " + outside.string());
  // Begins with the granted folder but leads out of it through `..`; a check of the prefix alone
  // would let it pass. The refusal quotes the path as it was given.
  const std::string sneaky = (root_ / "drawings" / ".." / "elsewhere" / "plan.dwg").string();
  EXPECT_EQ(convert(sneaky), "error:forbidden path: " + sneaky);
  EXPECT_FALSE(fs::exists(root_ / "ran"));
}

TEST_F(DwgConversion, ExistingDxfBesideTheDrawingIsLeftByteIdentical) {
  const fs::path beside = root_ / "drawings" / "plan.dxf";
  // The last byte is not valid UTF-8, so if the conversion took this file for its own output, it
  // would fail instead of answering the expected text.
  const std::string original = "0\nSECTION\nUSER'S OWN DXF\n\xFF";
  write_all(beside, original);
  install_converter(kGoodConverter);
  const auto before = listing(root_ / "drawings");
  EXPECT_EQ(convert(drawing().string()), "ok:0\nSECTION\nDWG-BYTES");
  EXPECT_EQ(read_all(beside), original);
  EXPECT_EQ(read_all(drawing()), "DWG-BYTES");
  // The same names before and after show that the output was not written beside the user's
  // drawing.
  EXPECT_EQ(listing(root_ / "drawings"), before);
}

TEST_F(DwgConversion, ConverterGetsOneArgumentThatNeverCarriesTheUsersFileName) {
  // A shell that saw this name would run the command inside it and stumble over the semicolon and
  // the quote.
  const fs::path odd = root_ / "drawings" / "$(touch pwned); x'.DWG";
  write_all(odd, "ODD");
  const fs::path record = root_ / "args";
  // Records the number of arguments, the argument and the working folder, one to a line, in the
  // order they are read back below.
  install_converter("printf '%s\\n' \"$#\" \"$1\" \"$PWD\" > \"" + record.string() + "\"; " + kGoodConverter);
  EXPECT_EQ(convert(odd.string()), "ok:0\nSECTION\nODD");
  std::ifstream in(record);
  std::string count, arg, cwd;
  std::getline(in, count);
  std::getline(in, arg);
  std::getline(in, cwd);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(fs::path(arg).filename(), "drawing.dwg");
  // The copy lies directly in the converter's working folder, which in turn lies directly in
  // TMPDIR.
  EXPECT_EQ(fs::path(arg).parent_path(), fs::path(cwd));
  EXPECT_EQ(fs::path(cwd).parent_path(), root_ / "tmp");
  EXPECT_FALSE(fs::exists(root_ / "drawings" / "pwned"));
  EXPECT_FALSE(fs::exists(root_ / "pwned"));
}

}  // namespace
}  // namespace vandrel
