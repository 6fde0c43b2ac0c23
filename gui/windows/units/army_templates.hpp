// Army templates: a name and a count per unit type, stored per scenario in the user's templates
// folder as consecutive 134-byte records. The file is outside input: any size is read, a short tail
// is dropped, and nothing in a record is trusted (a nation that is no nation counts as none; counts
// of unit types the scenario lacks are kept but never read as types).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

struct army_template {
	static constexpr size_t name_size = 20;
	static constexpr size_t max_unit_types = 48;
	std::array<uint8_t, 64> reserved{}; // kept as read, never interpreted
	uint8_t nation_low = 0;             // the saving nation, little-endian
	uint8_t nation_high = 0;
	std::array<uint8_t, name_size> name{};
	std::array<uint8_t, max_unit_types> counts{}; // counts[t - 1] for unit type t
};
static_assert(sizeof(army_template) == 134);

inline constexpr size_t army_template_file_limit = 32768; // records read from one file at most

// The records of a file's bytes: floor(size / 134) of them, at most 32768; a short tail is dropped.
[[nodiscard]] std::vector<army_template> read_army_templates(std::span<uint8_t const> bytes);
// Reads the scenario's file into the store; a missing or empty file leaves the store as it is.
void load_army_templates(sys::state& s, std::vector<army_template>& store);
// Writes the store (atomically); false, with one line on standard error, when it could not be
// written. The store in memory stays as it is either way.
[[nodiscard]] bool write_army_templates(sys::state const& s, std::vector<army_template> const& store);

// The nation a record names, when it is a nation of the scenario; none otherwise.
[[nodiscard]] dcon::nation_id army_template_nation(sys::state const& s, army_template const& t) noexcept;
// The count of a unit type: 0 for a type outside 1..min(48, the scenario's unit types).
[[nodiscard]] uint8_t army_template_count(sys::state const& s, army_template const& t, dcon::unit_type_id u) noexcept;

// Saving: the current template, marked with the saving nation, replaces the first record of its
// name or is appended; removing takes out the first record of its name.
void save_army_template(std::vector<army_template>& store, army_template current, dcon::nation_id saver);
void remove_army_template(std::vector<army_template>& store, army_template const& current);
// The name entry: the text without leading and trailing blanks (space, tab, line feed, carriage
// return), cut to 20 bytes, padded with spaces.
void set_army_template_name(army_template& t, std::string_view text);
// A new template: all zero, its name 20 spaces.
[[nodiscard]] army_template new_army_template();

// The builder's details pane: the warnings about the counted unit types of the mode, the whole
// template's statistics (sums; speed, discipline or evasion and manoeuvre as minimums), then each
// counted type's, every figure times its count. An empty line between the blocks.
void army_template_details(sys::state& s, text::layout_base& layout, army_template const& t, bool is_land);

// Applying a template around a province of the player: the provinces it may build in (land: those it
// controls in the province's connected region; naval: its controlled coastal ones), then for every
// counted unit type of the mode the constructions placed, as the apply button posts them. Answers
// the counts left unplaced; posts the commands only when `post` is set.
struct army_template_plan {
	std::vector<dcon::province_id> candidates;
	std::array<uint8_t, army_template::max_unit_types> left{};
	size_t posted = 0;
};
[[nodiscard]] army_template_plan apply_army_template(sys::state& s, army_template const& t, dcon::province_id selected,
	bool is_land, bool post);

} // namespace ui
