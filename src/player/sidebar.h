// The sidebar (the leftmost 13 columns of the main terminal), the status row (its bottom
// line) and the two stat-value routines other code shares. Each field has one drawing
// routine, called by the redraw processor when its redraw bit is set.
#pragma once

#include <cstddef>

// Formats a stat value for display in 7 bytes plus the terminator ("    %2d", " 18/%02d",
// "18/%03d" or "18/***").
void format_stat_value(int value, char *text, std::size_t size);
// Steps a stat value up or down: one point below 18, ten points (18/10) from 18 on; lowering
// from 19..27 gives 18, and never below 3.
int adjust_stat_value(int value, int steps);

// Sidebar fields.
void draw_sidebar_race_and_class();  // rows 1 and 2
void draw_sidebar_title();
void draw_sidebar_character_level();
void draw_sidebar_experience();
void draw_sidebar_gold();
void draw_sidebar_equipment_symbols();
void draw_sidebar_stat(int stat);
void draw_sidebar_temporary_resists();
void draw_sidebar_armor();
void draw_sidebar_hit_points();
void draw_sidebar_mana();
void draw_sidebar_monster_health();
void draw_sidebar_monster_mana();
void draw_sidebar_cut_severity();
void draw_sidebar_stun_severity();

// Status-row fields.
void draw_status_hunger();
void draw_status_blind();
void draw_status_confused();
void draw_status_afraid();
void draw_status_poisoned();
void draw_status_activity();
void draw_status_speed();
void draw_status_study_count();
void draw_status_level_number();

// Rows 1 and 2, title, level, experience, the six stats, resistances, armor, hit points,
// mana, gold, equipment symbols, level number, monster health and mana, in that order.
void draw_whole_sidebar();
// Cut, stun, hunger, blind, confused, afraid, poisoned, activity, speed, study.
void draw_whole_status_row();
