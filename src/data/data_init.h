// Start-up initialisation and shutdown: the news screen, the high-score file, every data
// array from its cache or its text file, the other fixed arrays of the game, the allocation
// tables, the base pref file and the random-name and random-artifact tables.
#pragma once

#include "data/data_file.h"

// The fifteen data files, in the order they are built (names last, after pref.prf).
enum data_file_id {
    DATA_FILE_LIMITS,
    DATA_FILE_TERRAIN,
    DATA_FILE_OBJECT,
    DATA_FILE_ARTIFACT,
    DATA_FILE_EGO_ITEM,
    DATA_FILE_MONSTER,
    DATA_FILE_VAULT,
    DATA_FILE_P_HIST,
    DATA_FILE_P_RACE,
    DATA_FILE_P_CLASS,
    DATA_FILE_SHOP_OWN,
    DATA_FILE_COST_ADJ,
    DATA_FILE_FLAVOR,
    DATA_FILE_QUEST,
    DATA_FILE_NAMES,
    DATA_FILE_COUNT
};

// The file's name without ".txt" or ".raw" ("limits", "terrain", ...).
const char *data_file_name(data_file_id id);
// The header of a data file as its last load left it.
data_file_header *data_file_header_of(data_file_id id);
// Fills a header for the file from the limits already loaded (version, count, record size,
// parser, layout); the buffers are left as they are.
void prepare_data_file_header(data_file_id id, data_file_header *head);
// Loads or builds one file's array and publishes it in its global pointers. 0 on success.
int init_data_file(data_file_id id);

int init_limits_data();
int init_terrain_data();
int init_object_kind_data();
int init_artifact_data();
int init_ego_item_data();
int init_monster_race_data();
int init_vault_data();
int init_p_hist_data();
int init_p_race_data();
int init_p_class_data();
int init_shop_own_data();
int init_cost_adj_data();
int init_flavor_data();
int init_quest_data();
int init_names_data();

// Frees one data file's buffers and clears its global pointers.
void free_data_file(data_file_id id);

// Allocates the other fixed arrays and gives the options their defaults. Returns 0.
int init_other_arrays();

// The whole start-up sequence; returns only on success.
void init_game_data();
// Frees everything init_game_data made, the library paths included.
void free_game_data();
