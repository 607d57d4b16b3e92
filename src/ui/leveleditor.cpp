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

namespace {
editorState_t ed;

// What "Create" starts from; also what a level file that has gone missing
// opens as.
constexpr const char* EMPTY_LEVEL = "data/empty.tvl";

// Loads board and description of fn into the editor; 1 when both are there.
int loadLevel(const std::string& fn) {
  if (!loadField(&ed.pf, fn)) return 0;
  ed.pf.levelInfo = mkLevelInfo(fn);
  return ed.pf.levelInfo != nullptr;
}

void releaseLevel() {
  freeLevelInfo(&ed.pf.levelInfo);
  cleanUpDraw();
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

void put(int x, int y) {
  ed.changed = 1;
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
    ed.changed = 1;
  }
  if (listItem* l = teleList()) {
    const int before = listSize(l);
    teleRemoveFromList(l, x, y);
    // A teleport taken away is as much a change as a brick: without this the
    // level would read "Saved" and the next exit would drop the removal.
    if (listSize(l) != before) ed.changed = 1;
  }
  boardSetWalls(&ed.pf);
}

void drawEditor(SDL_Surface* screen) {
  draw(&ed.cur, &ed.pf, screen);
  if (ed.changed == 2) {
    txtWriteCenter(screen, 1, "Not Saved!", 160, 100);
    txtWriteCenter(screen, 0, "Press Help1 to exit without saving.", 160, 120);
    txtWriteCenter(screen, 0, "Press Help2 to save the level.", 160, 130);
  }
  txtWriteCenter(screen, 0, "Status:", 45, 200);
  txtWriteCenter(screen, 0, ed.changed ? "Not saved" : "Saved", 45, 210);
  txtWriteCenter(screen, 0, ed.fileName, 160, 230);
  txtWriteCenter(screen, 0, "X:Put Y:Del Help1:Exit Help2:Save", 160, 0);
  drawBrick(screen, ed.selBrick, 35, 35);
  txtWriteCenter(screen, 0, "Brick", 45, 20);
  txtWrite(screen, 0, "<A", 14, 38);
  txtWrite(screen, 0, "B>", 58, 38);
  if (ed.teleState == 1) {
    txtWrite(screen, 0, "Place\nDestination", 0, 120);
    drawPath(screen, ed.teleSrcPos[0], ed.teleSrcPos[1], ed.cur.x, ed.cur.y, 1);
  }
  drawAllTelePaths(screen, teleList());
}
}  // namespace

editorState_t* editorState() { return &ed; }

void editorFileName(const std::string& fn) {
  ed.fileName = fn;
  ed.changed = 1;
  ed.isNew = 1;
}

void editorLoad(const std::string& fn) {
  // Whatever an earlier load left open goes first.
  releaseLevel();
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

int runEditor(SDL_Surface* screen) {
  if (!ed.loaded) {
    editorCleanUp();
    return STATEMENU;
  }
  cursorType& cur = ed.cur;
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
