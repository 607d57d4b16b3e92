#include <gtest/gtest.h>

#include "support/data_testutil.h"
#include "platform/safefile.h"

using namespace testutil;

TEST(SafeFile, WritesReplacesAndLeavesNoTemporary) {
  ScratchDir tmp;
  mkdirs("sub");
  std::string longName = "sub/" + std::string(255, 'n');
  struct Case {
    std::string path, content;
    bool ok;
  } cases[] = {
      {"new.txt", "hello\n", true},
      {"new.txt", "", true},  // replacing with nothing is a valid save
      {"sub/x.bin", std::string("\0\1\2", 3) + std::string(100000, 'z'), true},
      {longName, "longest name the file system takes", true},
      {"missing/dir/f", "x", false},
      {"sub", "a directory is not replaced", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 20));
    EXPECT_EQ(writeFileAtomic(c.path, c.content), c.ok);
    if (c.ok) {
      EXPECT_EQ(readFile(c.path), c.content);
    }
  }
  EXPECT_EQ(listDir("."), (std::vector<std::string>{"new.txt", "sub"}));
  EXPECT_EQ(listDir("sub"), (std::vector<std::string>{std::string(255, 'n'), "x.bin"}));
}
