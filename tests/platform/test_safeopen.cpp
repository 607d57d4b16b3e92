// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a stranger's files: only regular files are read, nothing blocks,
// sizes are bounded, and each refusal names the file once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/safeopen.h"
#include "platform/safeopen_sdl.h"
#include "support/data_testutil.h"

using namespace testutil;

namespace {

// The outcome expected for one path built by buildAll: its status, its content when read, and a
// piece of the warning when refused.
struct Built {
  std::string path;
  FileStatus status;
  std::string content;  // when Ok
  std::string why;      // a piece of the message when Refused
};

// Every kind of thing a pack archive can unpack under a file's name.
std::vector<Built> buildAll(std::size_t maxBytes) {
  writeFile("plain.txt", "key=value\n");
  writeFile("empty.txt", "");
  // Exactly maxBytes is accepted and one byte more is refused, which fixes the size bound as
  // inclusive.
  writeFile("exact.txt", std::string(maxBytes, 'x'));
  writeFile("over.txt", std::string(maxBytes + 1, 'x'));
  mkdirs("dir.txt");
  EXPECT_EQ(mkfifo("fifo.txt", 0644), 0);
  EXPECT_EQ(symlink("/dev/zero", "zero.txt"), 0);
  EXPECT_EQ(symlink("plain.txt", "link.txt"), 0);
  EXPECT_EQ(symlink("nowhere.txt", "dangling.txt"), 0);
  // Symbolic links are followed: a link to plain.txt reads the file, while a link to a pipe is
  // refused as the pipe itself.
  EXPECT_EQ(symlink("fifo.txt", "linkfifo.txt"), 0);
  // A dangling link, or a path that runs through a regular file, counts as Missing rather than
  // Refused.
  return {
      {"plain.txt", FileStatus::Ok, "key=value\n", ""},
      {"empty.txt", FileStatus::Ok, "", ""},
      {"exact.txt", FileStatus::Ok, std::string(maxBytes, 'x'), ""},
      {"link.txt", FileStatus::Ok, "key=value\n", ""},
      {"missing.txt", FileStatus::Missing, "", ""},
      {"dangling.txt", FileStatus::Missing, "", ""},
      {"missing/dir/x.txt", FileStatus::Missing, "", ""},
      {"plain.txt/below", FileStatus::Missing, "", ""},
      {"over.txt", FileStatus::Refused, "", "more than the"},
      {"dir.txt", FileStatus::Refused, "", "a directory, not a regular file"},
      {"fifo.txt", FileStatus::Refused, "", "a named pipe, not a regular file"},
      {"linkfifo.txt", FileStatus::Refused, "", "a named pipe, not a regular file"},
      {"zero.txt", FileStatus::Refused, "", "a character device, not a regular file"},
  };
}

}  // namespace

TEST(SafeOpen, ReadsOnlyRegularFilesWithinTheirSize) {
  ScratchDir tmp;
  const std::size_t maxBytes = 1000;
  for (const Built& c : buildAll(maxBytes)) {
    SCOPED_TRACE(c.path);
    // Whole paths: a refusal is reported once per path and run.
    const std::string path = tmp.path() + "/" + c.path;
    // Preset to non-empty text so the check below shows that content is cleared whenever the read
    // is not Ok.
    std::string content = "left over";
    FileStatus s = FileStatus::Ok;
    auto start = std::chrono::steady_clock::now();
    std::string out = captureStdout([&] { s = safeReadFile(path, maxBytes, content); });
    // A pipe nobody writes to, or an endless device, must not hold us up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(s, c.status);
    EXPECT_EQ(content, c.content);
    if (c.status == FileStatus::Refused) {
      // A start position of 0 means the warning must begin with this text.
      EXPECT_EQ(out.rfind("   Warning: '" + path + "' skipped: it ", 0), 0u) << out;
      EXPECT_NE(out.find(c.why), std::string::npos) << out;
      // Exactly one line: the refusal is named once.
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    } else {
      EXPECT_EQ(out, "") << "a present or missing file is the caller's to mention";
    }
  }
}

TEST(SafeOpen, ReportsEachRefusedFileOnce) {
  ScratchDir tmp;
  const std::string pipe = tmp.path() + "/pipe.tvl";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  std::string content;
  std::string out = captureStdout([&] {
    // Three refusals of the same path print a single warning, so refusals are remembered per path.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(safeReadFile(pipe, 100, content), FileStatus::Refused);
  });
  EXPECT_EQ(out, "   Warning: '" + pipe + "' skipped: it is a named pipe, not a regular file.\n");
}

TEST(SafeOpen, HandsOverAPlainBlockingDescriptor) {
  ScratchDir tmp;
  writeFile("song.ogg", "OggS....");
  SafeFile f;
  ASSERT_EQ(safeOpen("song.ogg", 100, f), FileStatus::Ok);
  ASSERT_TRUE(f);
  // The descriptor handed over is in blocking mode and close-on-exec.
  EXPECT_EQ(fcntl(f.fd(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(f.fd(), F_GETFD) & FD_CLOEXEC, 0);
  // After a move, the source tests false and the target owns the descriptor.
  SafeFile moved = std::move(f);
  EXPECT_FALSE(f);
  EXPECT_TRUE(moved);
}

TEST(SafeOpen, StreamsForSdlOnlyFromRegularFiles) {
  ScratchDir tmp;
  for (const Built& c : buildAll(1000)) {
    SCOPED_TRACE(c.path);
    FileStatus s = FileStatus::Ok;
    std::unique_ptr<SDL_RWops, RWopsCloser> rw;
    // The warnings are captured only so they stay out of the test output.
    captureStdout([&] { rw.reset(safeRWFromFile(tmp.path() + "/" + c.path, 1000, &s)); });
    EXPECT_EQ(s, c.status);
    ASSERT_EQ(rw != nullptr, c.status == FileStatus::Ok);
    if (!rw) continue;
    // One byte more than expected is asked for, so the read also proves the stream ends where the
    // file ends.
    std::string got(c.content.size() + 1, '\0');
    std::size_t n = SDL_RWread(rw.get(), &got[0], 1, static_cast<int>(got.size()));
    got.resize(n);
    EXPECT_EQ(got, c.content);
  }
}
