// The player's command line: what it refuses, its exit status, --help, and that a headless
// play draws the frames it takes pictures of as a window would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// Runs the built player as a child process through the shell and judges it from outside: by its
// exit status, its standard output and the files it leaves. The tests join option strings to a
// fixture folder, pass them to one helper and compare the status, which is 2 for refused options
// or unusable paths, 3 for a strict play whose scene fails to load and 0 for a play that ends
// well. The fixture paths are relative, so the working directory must be the tree root.
struct PlayerRun {
  int status = -1;
  std::string out;
};

// Runs the player with `args` (shell words) from the tree root; stdout is kept, stderr dropped.
PlayerRun Player(const std::string& args) {
  std::string cmd = std::string(KILN_PLAYER) + " " + args + " 2>/dev/null";
  PlayerRun r;
  FILE* p = popen(cmd.c_str(), "r");
  // The status is still -1 here, a value none of the tests expects, so a shell that can't be
  // started shows up as a failure.
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The pipe has been read to its end by now; closing it sooner could end a player that is still
  // printing.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

const std::string kGood = "--assets tests/app/fixtures/good --headless";

TEST(PlayerTest, RefusesBadOptionsAndUnusableFilesWithStatusTwo) {
  kiln::test::TempFolder temp("kiln_player");
  std::FILE* f = std::fopen((temp / "file").c_str(), "w");  // a file where a folder would have to be
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // 2147483648 is one past the largest 32-bit int, and 4294967297 cut to 32 bits would be 1, a
  // valid count, so the number must be range-checked before it is narrowed.
  const char* cases[] = {
      "--frames 2147483648", "--frames 4294967297", "--frames -1", "--frames 3x", "--every",
      "--fixed-step 0", "--fixed-step nan", "--fixed-step 2", "--size 10x10", "--size 800", "--size 99999x600",
      "--platform iOS", "--screenshot a.png", "--no-such-option",
  };
  for (const char* c : cases) EXPECT_EQ(Player(kGood + " " + c).status, 2) << c;
  // Paths below "file" can't be created, because a regular file stands where their folder would
  // go.
  const std::string unusable[] = {
      "--assets " + temp / "nowhere" + " --headless",
      "--assets " + temp.path() + " --headless",  // no build list
      kGood + " --autoplay " + temp / "missing.json",
      kGood + " --log " + temp / "file/play.log",
      kGood + " --screenshots " + temp / "file/shots",
      kGood + " --screenshot " + temp / "file/one.png --at-frame 1",
      kGood + " --data-dir " + temp / "file/data",
  };
  for (const std::string& c : unusable) EXPECT_EQ(Player(c).status, 2) << c;
}

TEST(PlayerTest, HelpGoesToStandardOutputAndNamesEveryOption) {
  PlayerRun r = Player("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* o : {"--assets", "--headless", "--frames", "--autoplay", "--screenshots", "--every", "--screenshot",
                        "--at-frame", "--log", "--data-dir", "--platform", "--size", "--fixed-step", "--strict"})
    EXPECT_NE(r.out.find(o), std::string::npos) << o;
  EXPECT_NE(r.out.find("default"), std::string::npos);
}

TEST(PlayerTest, ASceneThatFailsToLoadEndsAStrictPlayWithStatusThree) {
  kiln::test::TempFolder temp("kiln_player");
  std::string broken = "--assets tests/app/fixtures/broken --headless --frames 5 --data-dir " + temp / "data";
  EXPECT_EQ(Player(broken).status, 0);
  EXPECT_EQ(Player(broken + " --strict").status, 3);
  EXPECT_EQ(Player(kGood + " --frames 5 --strict --data-dir " + temp / "data").status, 0);
}

TEST(PlayerTest, HeadlessPicturesAreWrittenOnTheirFrames) {
  kiln::test::TempFolder temp("kiln_player");
  // Six frames with a picture every third give frames 3 and 6; the single picture of frame 5 goes
  // to its own file.
  PlayerRun r = Player(kGood + " --frames 6 --every 3 --screenshots " + temp / "shots" + " --screenshot " + temp / "one.png" +
                 " --at-frame 5 --data-dir " + temp / "data");
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(std::filesystem::exists(temp / "shots/frame_000003.png"));
  EXPECT_TRUE(std::filesystem::exists(temp / "shots/frame_000006.png"));
  EXPECT_FALSE(std::filesystem::exists(temp / "shots/frame_000004.png"));
  EXPECT_TRUE(std::filesystem::exists(temp / "one.png"));
}

}  // namespace
