// The display glyphs of the data records as the pref reader reaches them (F:, K:, L: and R:
// lines of font.prf, graf.prf and the user's pref files).
#pragma once

// Points the pref reader's glyph lookups at the loaded terrain, object kind, flavor and
// monster race arrays.
void link_data_glyphs();
