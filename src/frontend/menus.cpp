// Menu bar items, their states and their commands.
#include "frontend/menus.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSortFilterProxyModel>
#include <QFileSystemModel>
#include <sys/resource.h>

#include <cstdio>

#include "data/library_paths.h"
#include "frontend/display_settings.h"
#include "frontend/game_bridge.h"
#include "frontend/level_overview.h"
#include "frontend/settings.h"
#include "frontend/shell.h"
#include "frontend/sjis_text.h"
#include "frontend/term_window.h"
#include "frontend/tiles.h"
#include "frontend/windows.h"
#include "interface/keys.h"
#include "interface/prompts.h"
#include "support/memory.h"

namespace {

// Builds the menu bar, keeps its items in step with the game and carries out the chosen commands.
// This table maps an item's id to its action; add_item fills it, and the state functions look
// items up in it. A click passes the id to handle_menu_command, which tests the game's state
// again, since it may have changed after the menu opened. Commands that open a dialog or run game
// code raise game_command_depth meanwhile, which makes at_command_prompt refuse a second one.
// Display changes mostly end by queueing a redraw key for the main terminal.
QHash<int, QAction *> actions;

QAction *add_item(QMenu *menu, int id, const char *label, bool checkable = false) {
  QAction *action = menu->addAction(QString::fromLatin1(label));
  action->setData(id);
  action->setCheckable(checkable);
  // The signal is triggered, not toggled: setChecked in set_state does not emit it, so refreshing
  // the states never runs a command. The id is captured by value because the lambda outlives this
  // call.
  QObject::connect(action, &QAction::triggered, [id]() { handle_menu_command(id); });
  actions.insert(id, action);
  return action;
}

// A submenu with one item per window, ids base..base+7.
void add_window_items(QMenu *parent, const char *title, int base, bool checkable) {
  QMenu *menu = parent->addMenu(QString::fromLatin1(title));
  // A submenu refreshes the states itself when it opens, besides the refresh done by the menu
  // above it.
  QObject::connect(menu, &QMenu::aboutToShow, update_menu_states);
  for (int i = 0; i < TERM_LIST_SIZE; i++) {
    char label[16];
    std::snprintf(label, sizeof label, "Term-%d", i);
    add_item(menu, base + i, label, checkable);
  }
}

void set_state(int id, bool enabled, bool checked = false) {
  QAction *action = actions.value(id, nullptr);
  // Ids without an item are passed over.
  if (!action) return;
  action->setEnabled(enabled);
  if (action->isCheckable()) action->setChecked(checked);
}

void refuse(const char *text) { write_log_line(text); }

// The redraw key, put in front of the main terminal's queue.
void push_redraw_key() {
  // There may be no main terminal yet, and then there is nothing to redraw.
  term_record *main = term_list[0];
  if (!main) return;
  term_record *before = current_term;
  // The key goes to the current terminal, so the main one is made current for the push and the
  // earlier one put back afterwards.
  activate_term(main);
  // 18 is Ctrl+R, by the same count that makes Ctrl+A 1.
  push_back_term_key(18);
  if (before) activate_term(before);
}

// Whether a command that runs game code may run now: a command is awaited, start-up (and any
// overview) is over and no other such command is under way.
bool at_command_prompt() { return awaiting_command_key && startup_complete && game_command_depth == 0; }

// The save-file dialog shows names without an extension, as savefiles are named.
class savefile_filter : public QSortFilterProxyModel {
 protected:
  bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
    QModelIndex index = sourceModel()->index(row, 0, parent);
    QFileSystemModel *files = qobject_cast<QFileSystemModel *>(sourceModel());
    // Folders stay visible even with a dot in their name, so the user can still move through them.
    if (files && files->isDir(index)) return true;
    // A dot anywhere hides a file: "hero" is listed, "hero.bak" is not.
    return !sourceModel()->data(index).toString().contains(QLatin1Char('.'));
  }
};

void open_savefile() {
  QFileDialog dialog(term_windows[0].window, QString(), QFile::decodeName(save_dir ? save_dir : "."),
                     QStringLiteral("Save Files (*)"));
  // The proxy model below works only with Qt's own dialog, not with the platform's.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The dialog becomes the filter's parent and deletes it with itself.
  dialog.setProxyModel(new savefile_filter);
  // exec runs a nested event loop in which menu commands can still arrive; the raised depth has
  // them refused where they check it.
  game_command_depth++;
  bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  game_command_depth--;
  if (!accepted) return;
  QByteArray path = QFile::encodeName(dialog.selectedFiles().first());
  // A path over 1023 bytes is put to the existence check as an empty one, and no game is started.
  if (path.size() > 1023) {
    require_existing_file("");
    return;
  }
  require_existing_file(path.constData());
  // The path must be set before the start, because the start call is told only that this is not a
  // new game.
  bridge_set_savefile_path(path.constData());
  start_game_from_menu(false);
}

void open_background_bitmap() {
  game_command_depth++;
  QString name = QFileDialog::getOpenFileName(term_windows[0].window, sjis_to_qstring("壁紙を選んでね。"),
                                              QFile::decodeName(graf_dir ? graf_dir : "."),
                                              QStringLiteral("Bitmap Files (*.bmp *.BMP)"));
  game_command_depth--;
  QByteArray path = QFile::encodeName(name);
  // A cancelled dialog gives an empty name: the old wallpaper and its flag stay, though the
  // display settings are still applied and a redraw queued.
  if (!name.isEmpty() && path.size() <= 1023) {
    copy_text_bounded(background_bitmap_path, path.constData(), sizeof background_bitmap_path);
    background_enabled = true;
    load_background_bitmap();
  }
  apply_changed_display_settings();
  push_redraw_key();
}

void switch_graphics(int mode, const char *refusal) {
  if (!at_command_prompt()) {
    refuse(refusal);
    return;
  }
  // Choosing the mode already wanted costs no reload and no redraw.
  if (graphics_mode_wanted == mode) return;
  graphics_mode_wanted = mode;
  // The depth stays raised while the settings are applied, so no other game command can start
  // halfway through.
  game_command_depth++;
  apply_changed_display_settings();
  game_command_depth--;
  push_redraw_key();
}

void change_cell_size(term_window *w, int width_change, int height_change) {
  // A cell is at least one pixel.
  if (w->tile_width + width_change < 1 || w->tile_height + height_change < 1) return;
  w->tile_width += width_change;
  w->tile_height += height_change;
  apply_window_size(w);
}

}  // namespace

void build_menu_bar(QMainWindow *window) {
  QMenuBar *bar = window->menuBar();
  QMenu *file = bar->addMenu(QStringLiteral("&File"));
  add_item(file, MENU_FILE_NEW, "&New");
  add_item(file, MENU_FILE_OPEN, "&Open...");
  file->addSeparator();
  add_item(file, MENU_FILE_SAVE, "&Save");
  file->addSeparator();
  add_item(file, MENU_FILE_EXIT, "E&xit");

  QMenu *windows = bar->addMenu(QStringLiteral("&Window"));
  add_window_items(windows, "&Visibility", MENU_WINDOW_VISIBILITY, true);
  add_window_items(windows, "&Font", MENU_WINDOW_FONT, false);
  add_window_items(windows, "Bizarre Display", MENU_WINDOW_BIZARRE, true);
  add_window_items(windows, "Increase Tile Width", MENU_WINDOW_WIDTH_MORE, false);
  add_window_items(windows, "Decrease Tile Width", MENU_WINDOW_WIDTH_LESS, false);
  add_window_items(windows, "Increase Tile Height", MENU_WINDOW_HEIGHT_MORE, false);
  add_window_items(windows, "Decrease Tile Height", MENU_WINDOW_HEIGHT_LESS, false);

  QMenu *options = bar->addMenu(QStringLiteral("&Options"));
  QMenu *graphics = options->addMenu(QStringLiteral("&Graphics"));
  QObject::connect(graphics, &QMenu::aboutToShow, update_menu_states);
  // The group is exclusive, so checking one graphics mode unchecks the others.
  QActionGroup *modes = new QActionGroup(graphics);
  modes->addAction(add_item(graphics, MENU_GRAPHICS_NONE, "&None", true));
  modes->addAction(add_item(graphics, MENU_GRAPHICS_OLD, "&Old tiles", true));
  modes->addAction(add_item(graphics, MENU_GRAPHICS_ORVEN, "&Orven's tiles", true));
  modes->addAction(add_item(graphics, MENU_GRAPHICS_ZANTH, "&Zanth' tiles", true));
  graphics->addSeparator();
  add_item(graphics, MENU_BIGTILE, "&Bigtile mode", true);
  add_item(options, MENU_SOUND, "&Sound", true);
  options->addSeparator();
  add_item(options, MENU_LOW_PRIORITY, "Low Priority", true);
  add_item(options, MENU_SCREENSAVER, "Activate Screensaver");
  add_item(options, MENU_MAP, "&Map");
  options->addSeparator();
  add_item(options, MENU_BACKGROUND, "Use &Background", true);
  add_item(options, MENU_BACKGROUND_BITMAP, "&Open Bitmap)...");

  QMenu *help = bar->addMenu(QStringLiteral("&Help"));
  add_item(help, MENU_HELP_CONTENTS, "&Contents");

  for (QMenu *menu : {file, windows, options, help})
    QObject::connect(menu, &QMenu::aboutToShow, update_menu_states);
  // Gives the items a proper state at once, so menu_item_enabled and menu_item_checked are right
  // before a menu has been opened.
  update_menu_states();
}

void update_menu_states() {
  bool character = bridge_character_exists();
  // A new or loaded game can be started only while no character exists.
  set_state(MENU_FILE_NEW, !character);
  set_state(MENU_FILE_OPEN, !character);
  set_state(MENU_FILE_SAVE, game_in_progress && character && awaiting_command_key);
  // Exit is barred only while a character is in play and no command is awaited, since leaving then
  // needs a save. With no character it stays open.
  set_state(MENU_FILE_EXIT, !(game_in_progress && character && !awaiting_command_key));
  for (int i = 0; i < TERM_LIST_SIZE; i++) {
    term_window *w = &term_windows[i];
    // A hidden window keeps just its visibility item enabled; its font, drawing and size items are
    // greyed.
    bool shown = w->visible;
    set_state(MENU_WINDOW_VISIBILITY + i, true, shown);
    set_state(MENU_WINDOW_FONT + i, shown);
    set_state(MENU_WINDOW_BIZARRE + i, shown, w->bizarre);
    set_state(MENU_WINDOW_WIDTH_MORE + i, shown);
    set_state(MENU_WINDOW_WIDTH_LESS + i, shown);
    set_state(MENU_WINDOW_HEIGHT_MORE + i, shown);
    set_state(MENU_WINDOW_HEIGHT_LESS + i, shown);
  }
  // This leaves out game_command_depth, so an item can look enabled and still be refused by
  // at_command_prompt when chosen.
  bool switches = awaiting_command_key && startup_complete;
  // Relies on the menu ids and the mode numbers running in the same order: MENU_GRAPHICS_NONE +
  // mode must be that mode's item. The mark shows the mode wanted, which can differ from the one
  // in effect.
  for (int mode = GRAPHICS_NONE; mode <= GRAPHICS_ZANTH; mode++)
    set_state(MENU_GRAPHICS_NONE + mode, switches, graphics_mode_wanted == mode);
  set_state(MENU_BIGTILE, switches, bigtile_mode);
  set_state(MENU_SOUND, switches, sound_requested != 0);
  set_state(MENU_LOW_PRIORITY, true, low_priority);
  set_state(MENU_SCREENSAVER, false);
  // The overview draws tiles only, so it needs a graphics mode actually in effect, not merely
  // wanted.
  set_state(MENU_MAP, switches && graphics_mode_in_effect != GRAPHICS_NONE);
  set_state(MENU_BACKGROUND, true, background_enabled);
  set_state(MENU_BACKGROUND_BITMAP, true);
  set_state(MENU_HELP_CONTENTS, true);
}

bool menu_item_enabled(int id) {
  QAction *action = actions.value(id, nullptr);
  return action && action->isEnabled();
}

bool menu_item_checked(int id) {
  QAction *action = actions.value(id, nullptr);
  return action && action->isChecked();
}

void handle_menu_command(int id) {
  bool character = bridge_character_exists();
  switch (id) {
    case MENU_FILE_NEW:
    case MENU_FILE_OPEN:
      // A running game is tested before start-up, so the refusal names the reason that applies.
      if (game_in_progress) {
        refuse(id == MENU_FILE_NEW ? "プレイ中は新しいゲームを始めることができません！"
                                   : "プレイ中はゲームをロードすることができません！");
      } else if (!startup_complete) {
        refuse("まだ初期化中です...");
      } else if (id == MENU_FILE_NEW) {
        start_game_from_menu(true);
      } else {
        open_savefile();
      }
      return;

    case MENU_FILE_SAVE:
      // Stricter than the item's enabled state: start-up must be over and no other game command
      // under way.
      if (!(game_in_progress && character && at_command_prompt())) {
        refuse("今、セーブすることは出来ません。");
        return;
      }
      game_command_depth++;
      bridge_save_game();
      game_command_depth--;
      return;

    case MENU_FILE_EXIT:
      // Without a running game and a character there is nothing to save, and the program quits
      // directly.
      if (game_in_progress && character) {
        if (!at_command_prompt()) {
          refuse("キー入力待ちのときにセーブすることは出来ません。");
          return;
        }
        game_command_depth++;
        const bool saved = bridge_save_game();
        game_command_depth--;
        // The save said it failed: the game goes on rather than end unkept.
        if (!saved) return;
      }
      // This call is relied on not to return: no break follows, and control would run on into the
      // graphics case.
      quit_program(nullptr);

    case MENU_GRAPHICS_NONE:
      switch_graphics(GRAPHICS_NONE, "キー入力待ちのときに切り替ることは出来ません。");
      return;
    case MENU_GRAPHICS_OLD:
      switch_graphics(GRAPHICS_OLD, "キー入力待ちのときに切り替えることは出来ません。");
      return;
    case MENU_GRAPHICS_ORVEN:
      switch_graphics(GRAPHICS_ORVEN, "キー入力待ちのときに切り替ることは出来ません。");
      return;
    case MENU_GRAPHICS_ZANTH:
      switch_graphics(GRAPHICS_ZANTH, "You may not do that right now.");
      return;

    case MENU_BIGTILE:
      if (!at_command_prompt()) {
        refuse("You may not do that right now.");
        return;
      }
      // Flipped before the view is adjusted, so that the adjustment works with the new panel
      // width.
      bigtile_mode = !bigtile_mode;
      // The map panel is half or twice as wide now: the redraw brings the player into view.
      bridge_keep_player_in_view();
      push_redraw_key();
      return;

    case MENU_SOUND:
      if (!at_command_prompt()) {
        refuse("キー入力待ちのときに切り替ることは出来ません。");
        return;
      }
      // The negation also brings the value to 0 or 1, whatever nonzero number it held.
      sound_requested = !sound_requested;
      apply_changed_display_settings();
      push_redraw_key();
      return;

    case MENU_LOW_PRIORITY:
      low_priority = !low_priority;
      // Raising the priority again may be refused to an ordinary user; that is left as it is.
      setpriority(PRIO_PROCESS, 0, low_priority ? 19 : 0);
      return;

    case MENU_SCREENSAVER:
      return;

    case MENU_MAP:
      if (!at_command_prompt()) {
        refuse("キー入力待ちのときに切り替えることは出来ません。");
        return;
      }
      // The overview waits for a key with the depth raised, which also keeps out the wallpaper
      // commands, whose check does not look at startup_complete.
      game_command_depth++;
      show_level_overview();
      game_command_depth--;
      return;

    case MENU_BACKGROUND:
    case MENU_BACKGROUND_BITMAP:
      // Start-up need not be over here, unlike for the commands that use at_command_prompt.
      if (!(awaiting_command_key && game_command_depth == 0)) {
        refuse("キー入力待ちのときに切り替えることは出来ません。");
        return;
      }
      if (id == MENU_BACKGROUND_BITMAP) {
        open_background_bitmap();
        return;
      }
      background_enabled = !background_enabled;
      // Loaded after the flag is flipped and before the settings are applied, so both see the new
      // choice.
      load_background_bitmap();
      apply_changed_display_settings();
      push_redraw_key();
      return;

    case MENU_HELP_CONTENTS:
      open_help_file("general.hlp");
      return;
    case MENU_HELP_SPOILERS:
      open_help_file("spoilers.hlp");
      return;
    default:
      break;
  }

  // The remaining ids are a base plus a window number, so 203 is the visibility of window 3. The
  // main window's id is caught first because that window may not be hidden.
  if (id == MENU_WINDOW_VISIBILITY) {
    refuse("メインウィンドウは非表示にできません！");
  } else if (id > MENU_WINDOW_VISIBILITY && id < MENU_WINDOW_VISIBILITY + TERM_LIST_SIZE) {
    toggle_sub_window(id - MENU_WINDOW_VISIBILITY);
  } else if (id >= MENU_WINDOW_FONT && id < MENU_WINDOW_FONT + TERM_LIST_SIZE) {
    choose_window_font(&term_windows[id - MENU_WINDOW_FONT]);
  } else if (id >= MENU_WINDOW_BIZARRE && id < MENU_WINDOW_BIZARRE + TERM_LIST_SIZE) {
    term_window *w = &term_windows[id - MENU_WINDOW_BIZARRE];
    // The window size is worked out again after the flip, as it is after a change of cell size.
    w->bizarre = !w->bizarre;
    apply_window_size(w);
  } else if (id >= MENU_WINDOW_WIDTH_MORE && id < MENU_WINDOW_WIDTH_MORE + TERM_LIST_SIZE) {
    // Id 242 makes the cells of window 2 one pixel wider; the three branches below do the same for
    // the other directions.
    change_cell_size(&term_windows[id - MENU_WINDOW_WIDTH_MORE], 1, 0);
  } else if (id >= MENU_WINDOW_WIDTH_LESS && id < MENU_WINDOW_WIDTH_LESS + TERM_LIST_SIZE) {
    change_cell_size(&term_windows[id - MENU_WINDOW_WIDTH_LESS], -1, 0);
  } else if (id >= MENU_WINDOW_HEIGHT_MORE && id < MENU_WINDOW_HEIGHT_MORE + TERM_LIST_SIZE) {
    change_cell_size(&term_windows[id - MENU_WINDOW_HEIGHT_MORE], 0, 1);
  } else if (id >= MENU_WINDOW_HEIGHT_LESS && id < MENU_WINDOW_HEIGHT_LESS + TERM_LIST_SIZE) {
    change_cell_size(&term_windows[id - MENU_WINDOW_HEIGHT_LESS], 0, -1);
  }
}
