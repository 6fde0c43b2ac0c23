// Flag buttons and overlapping boxes.
#include "gui/elements/flags.hpp"

#include <cmath>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "queries/military_queries.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "gui/elements/diplomacy_selection.hpp"

namespace ui {

// Finds the flag for a nation, identity or rebel faction, draws it under a button's sprite and
// fills rows of overlapping flags from diplomatic and war data. Buttons ask their ancestors whom
// they stand for, while list items carry their own identity or nation. Updates store a texture
// handle, which render_flag later draws, zero meaning no flag. The row boxes remember the nation
// found by their update, and populate then rebuilds the contents from it and refreshes the items.
dcon::national_identity_id identity_of(sys::state const& state, dcon::nation_id n) {
	if(!n || uint32_t(n.index()) >= state.container.nation_size())
		return {};
	return dcon::national_identity_id(state.container.identity_holder_of_nation(n).value);
}

namespace {

dcon::nation_id holder_of(sys::state const& state, dcon::national_identity_id i) {
	// An id past the table is treated like a null one, so callers can pass on the result of a
	// query without checking it.
	if(!i || uint32_t(i.index()) >= state.container.national_identity_size())
		return {};
	return state.container.identity_holder.nation[i];
}

bool owns_provinces(sys::state const& state, dcon::nation_id n) {
	return n && state.container.nation.owned_province_count[n] != 0;
}

// The name of an identity as one line: its nation's government-specific name when it has one.
void identity_name_line(sys::state& state, text::layout_base& writer, dcon::national_identity_id identity) {
	auto const holder = holder_of(state, identity);
	// An identity that no nation holds falls back to the name stored with the identity itself.
	dcon::text_key const key = holder ? text::get_name(state, holder) : state.container.national_identity.name[identity];
	text::add_line(state, writer, key);
}

// The flag through the sprite's mask (centred, at the mask's size) or stretched over the box, then
// the sprite itself over it; only the sprite for a definition that is neither icon nor button.
void render_flag(sys::state& state, image& e, uint32_t flag_texture_handle, int32_t x, int32_t y) {
	auto const& base_data = e.base_data;
	auto const kind = get_kind(base_data);
	if(kind == element_kind::image || kind == element_kind::button) {
		auto const s = resolve_sprite(state, base_data);
		// A zero handle skips the flag, but the sprite below is still drawn.
		if(s.sprite && flag_texture_handle != 0) {
			uint8_t const modification = e.colour_modification(state);
			bool const mirrored = e.is_mirrored(state, x, y);
			auto const mask_id = dcon::texture_id(s.sprite->type_dependent);
			// The sprite's type_dependent value is used as a mask only when the object is a flag
			// mask; for other sprites the handle stays 0 and the flag is stretched over the box.
			uint32_t const mask = s.sprite->get_object_type() == gfx_object::flag_mask && mask_id &&
																	 state.ui_data.textures.handle
															 ? state.ui_data.textures.handle(state, mask_id, false)
															 : 0u;
			int32_t mw = 0;
			int32_t mh = 0;
			auto const size = state.ui_data.textures.size;
			// Without a known mask size there is nothing to centre, so a failed size lookup also
			// takes the stretched path.
			if(mask != 0 && size && size(state, mask_id, mw, mh)) {
				// A box 40 wide with a mask 30 wide shifts the flag 5 to the right; a mask wider
				// than the box gives a negative shift and overhangs evenly on both sides.
				float const mx = float(x) + float(base_data.size_x - mw) / 2.0f;
				float const my = float(y) + float(base_data.size_y - mh) / 2.0f;
				ogl::draw_masked_quad(state, modification, mx, my, float(mw), float(mh), flag_texture_handle, mask, s.rotation,
						s.flipped, mirrored);
			} else {
				ogl::draw_textured_quad(state, modification, float(x), float(y), float(base_data.size_x),
						float(base_data.size_y), flag_texture_handle, s.rotation, s.flipped, mirrored);
			}
		}
	}
	// The qualified call bypasses the virtual render, which for the flag buttons leads back into
	// this function and would recurse without end.
	e.image::render(state, x, y);
}

// The front end opens no game window: the game's windows wait for the game to start.
void open_diplomacy_if_owner(sys::state& state, dcon::nation_id n) {
	bool const front_end = state.current_scene.installed && state.current_scene.is_lobby;
	// A nation without provinces opens nothing, and neither does a null id, which callers may
	// therefore pass.
	if(!front_end && owns_provinces(state, n))
		(void)open_window_with(state, window_id::diplomacy, diplomacy_select_nation{n});
}

} // namespace

// ---- flag buttons ----

dcon::national_identity_id flag_button::get_current_nation(sys::state& state) {
	// An identity offered by an ancestor wins over a nation, which is only asked for when no
	// identity is found.
	if(auto const identity = query_up<dcon::national_identity_id>(state, parent))
		return identity;
	return identity_of(state, query_up<dcon::nation_id>(state, parent));
}

dcon::rebel_faction_id flag_button::get_current_rebel_faction(sys::state& state) {
	return query_up<dcon::rebel_faction_id>(state, parent);
}

void flag_button::choose_flag(sys::state& state, dcon::national_identity_id identity) {
	// No identity means the rebels' flag. The parameter is a copy, so a list item that stored a
	// null identity keeps it null.
	if(!identity)
		identity = state.national_definitions.rebel_id;
	// Cleared before the early return, so a flag chosen earlier does not stay on screen when no
	// new one can be found.
	flag_texture_handle = 0;
	if(!identity)
		return;
	auto const holder = holder_of(state, identity);
	// A holder with provinces decides the flag type as a nation; an identity with no holder, or
	// one whose holder owns nothing, uses the type of the identity alone.
	uint8_t const type = owns_provinces(state, holder) ? culture::get_flag_type_of_nation(state, holder)
																										 : culture::get_flag_type_of_identity(state, identity);
	if(auto const flag = state.ui_data.textures.flag)
		flag_texture_handle = flag(state, identity, type);
}

void flag_button::set_current_nation(sys::state& state, dcon::national_identity_id identity) {
	choose_flag(state, identity);
}

void flag_button::button_action(sys::state& state) {
	// When only a rebel faction is found the identity is null, its holder is null too, and the
	// click opens nothing.
	open_diplomacy_if_owner(state, holder_of(state, get_current_nation(state)));
}

void flag_button::render(sys::state& state, int32_t x, int32_t y) {
	render_flag(state, *this, flag_texture_handle, x, y);
}

tooltip_behavior flag_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void flag_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The identity is tried first and the faction only without one; with neither, the tooltip
	// stays empty.
	if(auto const identity = get_current_nation(state)) {
		identity_name_line(state, contents, identity);
		return;
	}
	if(auto const faction = get_current_rebel_faction(state)) {
		auto const name = rebel::rebel_name(state, faction);
		auto box = text::open_layout_box(contents, 0);
		text::add_unparsed_text_to_box(state, contents, box, name, text::text_colour::white, {});
		contents.close_box(box);
	}
}

void nation_flag_button::on_update(sys::state& state) {
	// The choice is repeated at each update, since both the nation answered by the ancestors and
	// its flag type can change.
	set_current_nation(state, get_current_nation(state));
}

dcon::national_identity_id flag_list_item::get_current_nation(sys::state&) {
	// Answers the stored identity instead of asking the ancestors, which would give every item of
	// a row the same flag.
	return identity;
}
void flag_list_item::set_current_nation(sys::state& state, dcon::national_identity_id id) {
	identity = id;
	choose_flag(state, id);
}
void flag_list_item::on_update(sys::state& state) {
	// Passing the item its own identity changes nothing stored, but picks the flag type afresh.
	set_current_nation(state, get_current_nation(state));
}

dcon::national_identity_id truce_list_item::get_current_nation(sys::state& state) {
	// The nation is the item's source of truth and the identity is derived from it at each call,
	// so nation must be set first.
	return identity_of(state, nation);
}
void truce_list_item::on_update(sys::state& state) {
	set_current_nation(state, get_current_nation(state));
}
void truce_list_item::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_line_with_variable(state, contents, "trucewith", text::variable::list, text::substitution{nation});
	text::add_line_with_variable(state, contents, "until_date", text::variable::x, text::substitution{until});
}

// ---- the unit panel's flag ----

uint32_t unit_flag_texture(sys::state& state, dcon::national_identity_id identity, uint8_t type) {
	if(!identity) {
		identity = state.national_definitions.rebel_id;
		// The type passed in belonged to the missing identity, so it is reset along with the
		// switch to the rebels.
		type = 0;
	}
	if(auto const flag = state.ui_data.textures.flag; flag && identity)
		return flag(state, identity, type);
	return 0;
}

uint32_t unit_panel_flag_texture(sys::state& state, element* start) {
	dcon::national_identity_id identity;
	uint8_t type = 0;
	// Here the nation is asked for before the identity, the reverse of flag_button. If neither is
	// found the identity stays null and unit_flag_texture supplies the rebels' flag.
	if(auto const n = query_up<dcon::nation_id>(state, start)) {
		identity = identity_of(state, n);
		type = culture::get_flag_type_of_nation(state, n);
	} else if(auto const i = query_up<dcon::national_identity_id>(state, start)) {
		identity = i;
		type = culture::get_flag_type_of_identity(state, i);
	}
	return unit_flag_texture(state, identity, type);
}

void unit_panel_flag::on_update(sys::state& state) {
	flag_texture_handle = unit_panel_flag_texture(state, parent);
}

void unit_panel_flag::button_action(sys::state& state) {
	auto n = query_up<dcon::nation_id>(state, parent);
	// Tries the nation, then the holder of an identity, then the ruler of a rebel faction; each
	// step runs only if the one before gave nothing.
	if(!n)
		n = holder_of(state, query_up<dcon::national_identity_id>(state, parent));
	if(!n) {
		auto const faction = query_up<dcon::rebel_faction_id>(state, parent);
		if(faction && uint32_t(faction.index()) < state.container.rebel_faction_size())
			n = state.container.rebel_faction_get_ruler(faction);
	}
	open_diplomacy_if_owner(state, n);
}

void unit_panel_flag::render(sys::state& state, int32_t x, int32_t y) {
	render_flag(state, *this, flag_texture_handle, x, y);
}

tooltip_behavior unit_panel_flag::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void unit_panel_flag::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The order matches the choice of the texture, so a unit with a nation is named after the
	// nation whose flag it shows.
	if(auto const n = query_up<dcon::nation_id>(state, parent)) {
		text::add_line(state, contents, text::get_name(state, n));
		return;
	}
	if(auto const i = query_up<dcon::national_identity_id>(state, parent);
			i && uint32_t(i.index()) < state.container.national_identity_size()) {
		text::add_line(state, contents, state.container.national_identity.name[i]);
		return;
	}
	if(auto const faction = query_up<dcon::rebel_faction_id>(state, parent)) {
		auto box = text::open_layout_box(contents, 0);
		text::add_unparsed_text_to_box(state, contents, box, rebel::rebel_name(state, faction), text::text_colour::white, {});
		contents.close_box(box);
	}
}

// ---- overlapping boxes ----

overlapping_layout lay_out_overlapping(int32_t width, float spacing, int32_t subelement_width, uint64_t count,
		uint8_t format) noexcept {
	// With width 100, items 30 wide and no spacing, three items need 90 and keep a step of 30.
	// Five need 150, the ratio is 1.5 and the step shrinks to 20, so they overlap.
	overlapping_layout r;
	if(count == 0)
		return r;
	// Saturating to the 32-bit range first keeps the sum with the item width well inside 64 bits.
	int64_t const s = int64_t(narrowing::saturate(spacing, INT32_MIN, INT32_MAX));
	int64_t const w = subelement_width;
	int64_t const ws = w + s;
	// The product is an unsigned count: w + s below 0 makes it huge, and the items collapse.
	uint64_t const product = count * uint64_t(ws);
	float const ratio = float(product) / float(width);
	// Zero over zero is the case caught here. A zero width with a nonzero product gives infinity
	// instead, and the division in the next branch then yields a step of 0.
	if(std::isnan(ratio))
		r.step = 0;
	else if(ratio > 1.0f)
		r.step = narrowing::to_int32(float(w) / ratio);
	else
		r.step = int32_t(std::clamp(ws, int64_t(INT32_MIN), int64_t(INT32_MAX)));
	if(format == uint8_t(alignment::right)) {
		// Right alignment places the last item's end at the box's edge: for three items of 30 in
		// 100 the first starts at 100 - 60 - 30 = 10. Other formats keep the default first_x.
		int64_t const first = int64_t(width) - int64_t(r.step) * int64_t(count - 1) - w;
		r.first_x = int32_t(std::clamp(first, int64_t(INT32_MIN), int64_t(INT32_MAX)));
	}
	return r;
}

void overlapping_flags_box::update_subelement(sys::state& state, flag_list_item& sub,
		dcon::national_identity_id const& item) {
	sub.set_current_nation(state, item);
}

void overlapping_flags_box::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	// Without a nation the box returns early and keeps its earlier contents. Otherwise
	// current_nation has to be set before populate, which reads it.
	if(!n)
		return;
	current_nation = n;
	populate(state);
}

namespace {
template<typename F>
void each_influence_target(sys::state const& state, dcon::nation_id n, uint8_t level, F&& f) {
	auto const& c = state.container;
	// The status is masked before the comparison, so bits outside the level do not hide a match.
	for(auto r : c.gp_relationship_of_great_power(n))
		if((c.gp_relationship.status[r] & nations::influence::level_mask) == level)
			f(c.gp_relationship.influence_target[r]);
}
dcon::nation_id other_of(sys::state const& state, dcon::diplomatic_relation_id rel, dcon::nation_id n) {
	auto const& c = state.container;
	// Expects n to be one of the two nations of the relation: if the first is n the second is
	// answered, otherwise the first.
	auto const a = c.diplomatic_relation_get_related_nations(rel, 0);
	return a == n ? c.diplomatic_relation_get_related_nations(rel, 1) : a;
}
} // namespace

void overlapping_friendly_flags::populate(sys::state& state) {
	// The list is emptied and rebuilt on each call, and update_subelements comes last so that the
	// items are refreshed from the finished list.
	contents.clear();
	each_influence_target(state, current_nation, nations::influence::level_friendly,
			[&](dcon::nation_id t) { contents.push_back(identity_of(state, t)); });
	update_subelements(state);
}

void overlapping_cordial_flags::populate(sys::state& state) {
	contents.clear();
	each_influence_target(state, current_nation, nations::influence::level_cordial,
			[&](dcon::nation_id t) { contents.push_back(identity_of(state, t)); });
	update_subelements(state);
}

void overlapping_sphere_flags::populate(sys::state& state) {
	contents.clear();
	// The leader of the sphere this nation belongs to comes first, followed by the nations in its
	// own sphere.
	if(auto const leader = state.container.nation.in_sphere_of[current_nation])
		contents.push_back(identity_of(state, leader));
	each_influence_target(state, current_nation, nations::influence::level_in_sphere,
			[&](dcon::nation_id t) { contents.push_back(identity_of(state, t)); });
	update_subelements(state);
}

void overlapping_puppet_flags::populate(sys::state& state) {
	contents.clear();
	auto const& c = state.container;
	// A nation with an overlord shows only that overlord; its subjects are listed only when it has
	// none.
	if(auto const overlord = c.overlord.ruler[current_nation]) {
		contents.push_back(identity_of(state, overlord));
	} else {
		for(auto subject : c.overlord_of_ruler(current_nation))
			contents.push_back(identity_of(state, dcon::nation_id(subject)));
	}
	update_subelements(state);
}

void overlapping_ally_flags::populate(sys::state& state) {
	contents.clear();
	auto const& c = state.container;
	for(auto rel : c.diplomatic_relation_of_related_nations(current_nation)) {
		if(!c.diplomatic_relation.are_allied.get(rel))
			continue;
		// A missing partner or the nation itself is left out, so the row holds only real allies.
		if(auto const other = other_of(state, rel, current_nation); other && other != current_nation)
			contents.push_back(identity_of(state, other));
	}
	update_subelements(state);
}

void overlapping_enemy_flags::populate(sys::state& state) {
	contents.clear();
	auto const& c = state.container;
	// For each war the nation takes part in, everyone on the opposite side is added. A nation
	// faced in two wars is added once for each.
	for(auto own : c.war_participant_of_nation(current_nation)) {
		auto const war = c.war_participant.war[own];
		bool const attacker = c.war_participant.is_attacker.get(own);
		for(auto other : c.war_participant_of_war(war))
			if(c.war_participant.is_attacker.get(other) != attacker)
				contents.push_back(identity_of(state, c.war_participant.nation[other]));
	}
	update_subelements(state);
}

void overlapping_truce_flags::update_subelement(sys::state& state, truce_list_item& sub, truce_entry const& item) {
	// Both fields are filled before the last call, which derives the identity from nation; the
	// date is kept for the tooltip.
	sub.nation = item.nation;
	sub.until = item.until;
	sub.set_current_nation(state, sub.get_current_nation(state));
}

void overlapping_truce_flags::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(!n)
		return;
	// Set before populate, which looks up relations and wars through it.
	current_nation = n;
	populate(state);
}

void overlapping_truce_flags::populate(sys::state& state) {
	contents.clear();
	auto const& c = state.container;
	for(auto rel : c.diplomatic_relation_of_related_nations(current_nation)) {
		auto const until = c.diplomatic_relation.truce_until[rel];
		// A truce that ends on the current date no longer counts, as the end must lie strictly
		// later.
		if(!(state.current_date < until))
			continue;
		auto const other = other_of(state, rel, current_nation);
		// A running truce is also left out when the two nations are at war with each other.
		if(!other || other == current_nation || military::are_at_war(state, current_nation, other))
			continue;
		contents.push_back(truce_entry{other, until});
	}
	update_subelements(state);
}

} // namespace ui
