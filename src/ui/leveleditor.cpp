// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/leveleditor.h"

#include <cerrno>
#include <cstdio>

#include "gfx/draw.h"
#include "platform/input.h"
#include "core/levels.h"
#include "io/levels_list.h"
#include "core/list.h"
#include "io/pack.h"
#include "platform/notice.h"
#include "platform/safefile.h"
#include "platform/states.h"
#include "core/teleport.h"
#include "gfx/text.h"
#include "ui/editorprops.h"
#include "ui/solvejob.h"

namespace {
editorState_t ed;
editorProps_t props;
SolveJob check;
// The Check panel: its lines, up from the moment R is pressed until the
// designer moves on.
std::vector<std::string> checkLines;

// What "Create" starts from; also what a level file that has gone missing
// opens as.
constexpr const char* EMPTY_LEVEL = "data/empty.tvl";

// Loads board and description of fn into the editor; 1 when both are there.
int loadLevel(const std::string& fn) {
  if (!loadField(&ed.pf, fn)) return 0;
  ed.pf.levelInfo = mkLevelInfo(fn);
  return ed.pf.levelInfo != nullptr;
}

// keepTheme: the pictures stay for the next level to open, which keeps
// them if it has the same theme (initDraw decides).
void releaseLevel(bool keepTheme = false) {
  freeLevelInfo(&ed.pf.levelInfo);
  if (!keepTheme) cleanUpDraw();
  freeField(&ed.pf);
  ed.loaded = 0;
}

int taken(int btn) {
  if (!getButton(btn)) return 0;
  resetBtn(btn);
  return 1;
}

int nextKind(int k) {
  if (k == STDWALL) return EDITOR_TELEPORT_TOOL;
  if (k >= EDITOR_TELEPORT_TOOL) return 1;
  return k + 1;
}

int prevKind(int k) {
  if (k <= 1) return EDITOR_TELEPORT_TOOL;
  if (k == EDITOR_TELEPORT_TOOL) return STDWALL;
  return k - 1;
}

listItem* teleList() { return ed.pf.levelInfo ? ed.pf.levelInfo->teleList : nullptr; }

// The par a level was read with belongs to its board as it was: a board
// changed here keeps none until the level tools find it again.
void boardChanged() {
  ed.changed = 1;
  if (ed.pf.levelInfo) ed.pf.levelInfo->par = 0;
}

void put(int x, int y) {
  boardChanged();
  if (ed.pf.board[x][y]) return;
  if (ed.selBrick == EDITOR_TELEPORT_TOOL) {
    if (ed.teleState == 0) {
      ed.teleSrcPos[0] = x;
      ed.teleSrcPos[1] = y;
      ed.teleState = 1;
    } else {
      if (listItem* l = teleList()) teleAddToList(l, ed.teleSrcPos[0], ed.teleSrcPos[1], x, y);
      ed.teleState = 0;
    }
    return;
  }
  ed.pf.board[x][y] = mkBrick(ed.selBrick, x, y);
  if (ed.selBrick == STDWALL) boardSetWalls(&ed.pf);
}

void remove(int x, int y) {
  if (brickType* b = ed.pf.board[x][y]) {
    delete b;
    ed.pf.board[x][y] = nullptr;
    boardChanged();
  }
  if (listItem* l = teleList()) {
    const int before = listSize(l);
    teleRemoveFromList(l, x, y);
    // A teleport taken away is as much a change as a brick: without this the
    // level would read "Saved" and the next exit would drop the removal.
    if (listSize(l) != before) boardChanged();
  }
  boardSetWalls(&ed.pf);
}

// A clean panel on the left for the editor's texts, over the board
// picture's own decoration.
void drawPanel(Surface* screen) {
  SDL_Rect r{0, 0, 88, 240};
  fillRect(screen, &r, mapRGB(16, 20, 40));
  SDL_Rect rim{87, 0, 1, 240};
  fillRect(screen, &rim, mapRGB(120, 140, 200));
}

void drawCheckPanel(Surface* screen);

// The panel holds this many glyphs a line.
constexpr std::size_t PANEL_CHARS = 9;

std::string fitPanel(const std::string& line) { return line.substr(0, PANEL_CHARS); }

std::string firstKey(int ctrl) {
  const std::vector<std::string> keys = inputKeyNames(ctrl);
  return keys.empty() ? std::string("-") : keys.front();
}

// A key and what it does in the editor, as "X  Put"; a long key name the
// player gave in desktop.ini gives way before the action does.
std::string panelKey(int ctrl, const std::string& action) {
  std::string key = inputPromptName(ctrl);
  const std::size_t room = PANEL_CHARS - action.size();
  if (key.size() + 2 <= room) return key + "  " + action;
  if (key.size() + 1 > room) key.resize(room - 1);
  return key + " " + action;
}

void drawEditor(Surface* screen) {
  draw(&ed.cur, &ed.pf, screen);
  drawPanel(screen);

  // The object the next put places, with its name and the keys that change it.
  txtWriteCenter(screen, 0, "Object", 44, 4);
  // A key with a long name leaves its arrow alone there; the help card names it.
  const std::string prev = inputPromptName(CTRL_A), next = inputPromptName(CTRL_B);
  txtWrite(screen, 0, prev.size() == 1 ? "<" + prev : std::string(" <"), 8, 24);
  drawBrick(screen, ed.selBrick, 34, 20);
  txtWrite(screen, 0, next.size() == 1 ? next + ">" : std::string(">"), 62, 24);
  const std::string name = editorObjectName(ed.selBrick);
  const std::size_t space = name.find(' ');
  if (name.size() > 9 && space != std::string::npos) {
    txtWriteCenter(screen, 0, name.substr(0, space), 44, 46);
    txtWriteCenter(screen, 0, name.substr(space + 1), 44, 57);
  } else {
    txtWriteCenter(screen, 0, name, 44, 46);
  }

  // The keys, the handheld's name first and the keyboard's beside it where
  // they differ.
  const std::string keys[] = {panelKey(CTRL_X, "Put"),
                               panelKey(CTRL_Y, "Delete"),
                               panelKey(CTRL_L, "Props"),
                               panelKey(CTRL_R, "Check"),
                               fitPanel("Help2/" + firstKey(CTRL_HELP2)),
                               "   Save",
                               fitPanel("Help1/" + firstKey(CTRL_HELP1)),
                               "   Exit"};
  // A glyph's height apart, and clear of the panel's rim by a few pixels.
  int y = 76;
  for (const std::string& k : keys) {
    txtWrite(screen, 0, k, 3, y);
    y += 12;
  }

  txtWriteCenter(screen, 0, ed.changed ? "Not saved" : "Saved", 45, 210);
  if (ed.teleState == 1) {
    txtWriteCenter(screen, 0, "Now put", 44, 176);
    txtWriteCenter(screen, 0, "its exit", 44, 188);
    drawPath(screen, ed.teleSrcPos[0], ed.teleSrcPos[1], ed.cur.x, ed.cur.y, 1);
  }
  drawAllTelePaths(screen, teleList());
  drawCheckPanel(screen);
  txtWriteCenter(screen, 0, ed.fileName, 160, 230);

  if (ed.changed == 2) {
    SDL_Rect band{0, 96, 320, 52};
    fillRect(screen, &band, mapRGB(16, 20, 40));
    txtWriteCenter(screen, 1, "Not Saved!", 160, 98);
    txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_HELP1) + " to exit without saving.", 160, 122);
    txtWriteCenter(screen, 0, "Press " + inputPromptName(CTRL_HELP2) + " to save the level.", 160, 134);
  }
}

// Check: the solver measures the level as it is on the board, from its
// start, on a thread of its own. Memory and time stay within what a game
// may take beside its frames.
void startCheck() {
  if (check.running()) return;
  SolveLimits l;
  l.threads = solveThreadsLeavingACore();
  l.maxSeconds = 30;
  l.maxMegabytes = SOLVE_GAME_MEMORY_MB;
  l.writeSolution = false;
  check.startMetrics(ed.pf, l);
  checkLines = {"Checking the level..."};
}

std::string pushes(int n) { return std::to_string(n) + (n == 1 ? " push" : " pushes"); }

std::vector<std::string> checkAnswer(const LevelMetrics& m) {
  const SolveResult& r = m.solution;
  switch (r.status) {
    case SolveStatus::Solved: break;
    case SolveStatus::NoSolution: return {"No solution"};
    case SolveStatus::NeverAtRest: return {"Never comes to rest"};
    case SolveStatus::GaveUp: {
      // "gave up at the bounds: 64 MB of memory (...)": the bound met.
      const std::size_t from = r.message.find(": ");
      const std::string bound = from == std::string::npos ? "" : r.message.substr(from + 2);
      return {"No answer within the bounds", bound.substr(0, bound.find(" ("))};
    }
  }
  // Each line fits the board's width.
  std::vector<std::string> out{"Solvable in " + pushes(m.par)};
  out.push_back("in " + std::to_string(m.runs) + (m.runs == 1 ? " run, " : " runs, ") + std::to_string(m.choices) +
                (m.choices == 1 ? " choice" : " choices"));
  out.push_back("Openings: " + std::to_string(m.winningFirstMoves) + " win, " + std::to_string(m.losingFirstMoves) +
                " lose");
  out.push_back("Dead ends: " + std::to_string(static_cast<int>(100 * m.deadShare() + 0.5)) + "%" +
                (m.status == SolveStatus::Solved || m.status == SolveStatus::NoSolution ? "" : " so far"));
  std::string needed, idle;
  for (const MechanicCheck& c : m.checks) {
    std::string& list = c.needed ? needed : idle;
    list += (list.empty() ? "" : ", ") + std::string(mechanicName(c.mechanic));
  }
  out.push_back(m.checks.empty() ? "No mechanics" : "Needs: " + (needed.empty() ? std::string("none") : needed));
  if (!idle.empty()) out.push_back("Not needed: " + idle);
  out.push_back("Suggested time: " + std::to_string(m.suggestedSeconds()) + " s");
  return out;
}

void takeCheck() {
  if (!check.poll()) return;
  checkLines = checkAnswer(check.metrics());
  std::printf("editorCheck(); %s (%s)\n", checkLines[0].c_str(), check.result().message.c_str());
  for (std::size_t i = 1; i < checkLines.size(); ++i) std::printf("editorCheck();   %s\n", checkLines[i].c_str());
}

// Over the top of the board, clear of the keys on the left.
void drawCheckPanel(Surface* screen) {
  if (checkLines.empty()) return;
  const int h = 6 + 11 * static_cast<int>(checkLines.size());
  SDL_Rect r{static_cast<Sint16>(cellPx(0)), static_cast<Sint16>(cellPy(0)), BOARD_SIZE * CELL_SIZE,
             static_cast<Uint16>(h)};
  fillRect(screen, &r, mapRGB(16, 20, 40));
  SDL_Rect rim{r.x, static_cast<Sint16>(r.y + h), r.w, 1};
  fillRect(screen, &rim, mapRGB(120, 140, 200));
  int y = r.y + 4;
  for (const std::string& line : checkLines) {
    txtWriteCenter(screen, 0, line, r.x + r.w / 2, y);
    y += 11;
  }
}
}  // namespace

editorState_t* editorState() { return &ed; }

std::string editorObjectName(int kind) {
  switch (kind) {
    case MOVERVERT: return "Lift";
    case MOVERHORIZ: return "Platform";
    case ONEWAYLEFT: return "One-way left";
    case ONEWAYRIGHT: return "One-way right";
    case GLUE: return "Glue";
    case STDWALL: return "Wall";
    case EDITOR_TELEPORT_TOOL: return "Teleport";
    default: break;
  }
  if (kind >= 1 && kind <= 10) return "Brick " + std::to_string(kind);
  return "?";
}

bool editorPropsOpen() { return props.open; }

const std::vector<std::string>& editorCheckLines() { return checkLines; }

void editorFileName(const std::string& fn) {
  ed.fileName = fn;
  ed.changed = 1;
  ed.isNew = 1;
}

void editorLoad(const std::string& fn) {
  // Whatever an earlier load left open goes first, but for the theme's
  // pictures: a level of the same theme (a level just played, the one
  // before) finds them loaded.
  releaseLevel(true);
  editorFileName(fn);
  initCursor(&ed.cur);
  ed.cur.moving = 0;
  ed.cur.lock = 0;
  ed.teleState = 0;
  ed.selBrick = 1;
  ed.changed = 0;
  ed.isNew = 0;

  int ok = 0;
  if (isFile(fn)) {
    ok = loadLevel(fn);
  } else {
    // Nothing to lose: the level starts empty and is not on disk yet.
    std::printf("editorLoad(); No level in '%s', starting an empty one.\n", fn.c_str());
    ok = loadLevel(EMPTY_LEVEL);
    ed.changed = 1;
  }
  if (ok) ok = initDraw(ed.pf.levelInfo);
  if (!ok) {
    // A file that is there but cannot be shown is never saved over.
    std::printf("editorLoad(); Couldn't open level '%s' in the editor.\n", fn.c_str());
    releaseLevel();
    ed.changed = 0;
    return;
  }
  ed.loaded = 1;
}

void editorCleanUp() {
  for (int btn : {CTRL_UP, CTRL_DOWN, CTRL_LEFT, CTRL_RIGHT, CTRL_X, CTRL_B}) resetBtn(btn);
  check.cancel();
  checkLines.clear();
  propsClose(props);
  releaseLevel();
  ed.changed = 0;
}

int editorSave() {
  const std::string text = levelFileText(&ed.pf);
  const WriteMode mode = ed.isNew ? WriteMode::NoReplace : WriteMode::Replace;
  int err = writeFileAtomicErr(ed.fileName, text, mode);
  if (err == EEXIST && ed.isNew && isUserLevelFile(ed.fileName)) {
    ed.fileName = nextFreeUserLevelFile();
    err = writeFileAtomicErr(ed.fileName, text, mode);
  }
  if (err) {
    std::printf("editorSave(); Couldn't write '%s': %s\n", ed.fileName.c_str(),
                saveErrorText(err).c_str());
    noticeShow("Couldn't save: " + saveErrorText(err));
    return 0;
  }
  ed.isNew = 0;
  ed.changed = 0;
  addUserLevel(ed.fileName);
  return 1;
}

int runEditor(Surface* screen) {
  if (!ed.loaded) {
    editorCleanUp();
    return STATEMENU;
  }
  takeCheck();
  if (props.open) {
    drawEditor(screen);
    if (propsRun(props, *ed.pf.levelInfo, screen)) ed.changed = 1;
    return STATEEDIT;
  }
  cursorType& cur = ed.cur;
  // The answer stays up until the designer moves on.
  if (!check.running() && !checkLines.empty())
    for (int b : {CTRL_UP, CTRL_DOWN, CTRL_LEFT, CTRL_RIGHT, CTRL_X, CTRL_Y, CTRL_A, CTRL_B, CTRL_L})
      if (getButton(b)) checkLines.clear();
  if (taken(CTRL_UP)) moveCursor(&cur, 0, -1, 0);
  if (taken(CTRL_DOWN)) moveCursor(&cur, 0, 1, 0);
  if (taken(CTRL_LEFT)) moveCursor(&cur, -1, 0, 0);
  if (taken(CTRL_RIGHT)) moveCursor(&cur, 1, 0, 0);

  if (taken(CTRL_B)) ed.selBrick = nextKind(ed.selBrick);
  if (taken(CTRL_A)) ed.selBrick = prevKind(ed.selBrick);

  // The cursor never leaves the board, but a stray cell must not index it.
  const bool onCell = onBoard(cur.x, cur.y);
  if (taken(CTRL_X) && onCell) put(cur.x, cur.y);
  if (taken(CTRL_Y) && onCell) remove(cur.x, cur.y);

  if (taken(CTRL_HELP2)) editorSave();
  if (taken(CTRL_L) && ed.pf.levelInfo) propsOpen(props, *ed.pf.levelInfo);
  if (taken(CTRL_R)) startCheck();

  if (taken(CTRL_HELP1)) {
    ed.changed += 1;
    if (ed.changed != 2) {
      editorCleanUp();
      return STATEMENU;
    }
  }

  drawEditor(screen);
  return STATEEDIT;
}
