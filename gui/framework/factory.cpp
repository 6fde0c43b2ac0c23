// Making an element from its definition, the index of definitions by name, and the reports of what
// the GUI files lack: definitions, sprites and the sizes of clickable elements.
#include "gui/framework/factory.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"

namespace ui {

namespace {

// Writes "<what> <name>" to standard error the first time the name comes.
void report_once(std::set<std::string, std::less<>>& reported, char const* what, std::string_view name) {
	if(reported.find(name) != reported.end())
		return;
	reported.emplace(name);
	std::fprintf(stderr, "%s %.*s\n", what, int(name.size()), name.data());
}

bool has_sprite(element_definition const& d) noexcept {
	auto const kind = get_kind(d);
	return kind == element_kind::image || kind == element_kind::button;
}

} // namespace

void report_missing_definition(sys::state const& state, std::string_view name) {
	report_once(state.ui_data.reported_missing_definitions, "missing GUI definition", name);
}

void report_missing_sprite(sys::state const& state, std::string_view name) {
	report_once(state.ui_data.reported_missing_sprites, "missing sprite", name);
}

std::string_view missing_sprite_name(sys::state const& state, element_definition_id id) noexcept {
	auto const& missing = state.ui_definitions.missing_sprites;
	auto const at = std::lower_bound(missing.begin(), missing.end(), id,
		[](missing_sprite const& m, element_definition_id wanted) { return m.definition.value < wanted.value; });
	if(!id || at == missing.end() || at->definition != id)
		return {};
	return state.to_string_view(dcon::text_key(at->name));
}

void create_from_definition(sys::state& state, element& e, element_definition_id id, element_definition const& definition) {
	e.base_data = definition;
	// A button's negative size is no size: it takes the fallbacks of a size of 0.
	bool const negative_size = get_kind(definition) == element_kind::button && (definition.size_x < 0 || definition.size_y < 0);
	if(negative_size) {
		e.base_data.size_x = 0;
		e.base_data.size_y = 0;
	}
	element::set_size_from_sprite(state, e.base_data);
	if(has_sprite(definition)) {
		auto const missing = missing_sprite_name(state, id);
		if(!missing.empty())
			report_missing_sprite(state, missing);
		if(!missing.empty() || e.sprite_missing(state))
			e.flags = uint8_t(e.flags | element::sprite_missing_mask);
	}
	if((e.flags & element::sprite_missing_mask) != 0 && e.base_data.size_x == 0 && e.base_data.size_y == 0)
		e.flags = uint8_t(e.flags | element::size_stand_in_mask);
	e.on_create(state);
	auto& d = e.base_data;
	if((e.flags & element::size_stand_in_mask) != 0 && d.size_x == 0 && d.size_y == 0) {
		d.size_x = 16;
		d.size_y = 16;
	}
	if(get_kind(d) != element_kind::button || d.name == 0 || !e.is_visible())
		return;
	// Without the renderer a sprite gives no size: then only a button without a sprite has its final size.
	bool const size_final = state.ui_data.textures.size || d.data.button.sprite == 0;
	bool const written_zero = negative_size || (definition.flags & flag_zero_size_written) != 0;
	if((written_zero || ((d.size_x <= 0 || d.size_y <= 0) && size_final))
		&& e.test_mouse(state, 0, 0, mouse_probe::click) == message_result::consumed)
		report_once(state.ui_data.reported_zero_size_elements, "zero-size clickable element",
			state.to_string_view(dcon::text_key(d.name)));
}

namespace {

struct box {
	int32_t left, top, right, bottom;
	bool overlaps(box const& o) const noexcept {
		return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
	}
};

box box_in_parent(element const& parent, element const& child) noexcept {
	auto const at = element::child_position_unmirrored(parent, child);
	return box{at.x, at.y, at.x + child.base_data.size_x, at.y + child.base_data.size_y};
}

// The widest gap between a sprite-less button's box and a label on its left that it takes in.
constexpr int32_t label_gap = 4;

bool stands_in(element const& e) noexcept {
	return (e.flags & element::size_stand_in_mask) != 0 && get_kind(e.base_data) == element_kind::button;
}

// A sibling whose box a stand-in takes in: one drawn over it as a piece of its own. A hidden one
// draws nothing there, and a window or list draws only its children, so their boxes are mostly
// empty screen.
bool drawn_over(element& e) noexcept {
	auto const kind = get_kind(e.base_data);
	return e.is_visible() && kind != element_kind::window && kind != element_kind::listbox && !e.child_at(0);
}

// Gives the element the box, in its parent's space, and lays its text out again over it.
void take_box(sys::state& state, element& parent, element& e, box b) {
	auto const at = element::child_position_unmirrored(parent, e);
	auto& d = e.base_data;
	d.position_x = int16_t(std::clamp(d.position_x + (b.left - at.x), int32_t(INT16_MIN), int32_t(INT16_MAX)));
	d.position_y = int16_t(std::clamp(d.position_y + (b.top - at.y), int32_t(INT16_MIN), int32_t(INT16_MAX)));
	d.size_x = int16_t(std::clamp(b.right - b.left, 1, int32_t(INT16_MAX)));
	d.size_y = int16_t(std::clamp(b.bottom - b.top, 1, int32_t(INT16_MAX)));
	e.on_reset_text(state);
}

box joined(box a, box b) noexcept {
	return box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool same_row(box a, box b) noexcept {
	return b.top < a.bottom && a.top < b.bottom;
}

// The box a drawn sibling shows on screen; none for one that draws nothing there.
std::optional<box> drawn_box(element& parent, element& e) noexcept {
	auto const b = box_in_parent(parent, e);
	if(!drawn_over(e) || b.right <= b.left || b.bottom <= b.top)
		return std::nullopt;
	return b;
}

struct drawn_span {
	box span;
	bool has_text = false; // a text is among the pieces: the tab's name
};

// A stand-in's 16 x 16 box at its place joined with the siblings drawn over it (earlier in the
// children, in front), as long as one more joins; none when nothing is drawn over it.
std::optional<drawn_span> span_drawn_over(element& parent, int32_t i) {
	auto const at = element::child_position_unmirrored(parent, *parent.child_at(i));
	drawn_span out{box{at.x, at.y, at.x + 16, at.y + 16}};
	auto& span = out.span;
	bool any = false;
	for(bool grew = true; grew;) {
		grew = false;
		for(int32_t j = 0; j < i; ++j) {
			auto const b = drawn_box(parent, *parent.child_at(j));
			if(!b || !span.overlaps(*b))
				continue;
			box const wider = joined(span, *b);
			grew = grew || wider.left != span.left || wider.top != span.top || wider.right != span.right || wider.bottom != span.bottom;
			span = wider;
			any = true;
			out.has_text = out.has_text || get_kind(parent.child_at(j)->base_data) == element_kind::text;
		}
	}
	return any ? std::optional<drawn_span>(out) : std::nullopt;
}

// Where the next tab on the span's row begins, right of it: the nearest left edge of another button
// there (of its joined span for a stand-in); none when no button follows on the row.
std::optional<int32_t> next_tab_left(element& parent, int32_t i, box span, std::vector<std::optional<drawn_span>> const& spans) {
	std::optional<int32_t> nearest;
	for(int32_t j = 0; auto* other = parent.child_at(j); ++j) {
		if(j == i || get_kind(other->base_data) != element_kind::button || !other->is_visible())
			continue;
		auto const b = spans[size_t(j)] ? std::optional<box>(spans[size_t(j)]->span) : drawn_box(parent, *other);
		if(b && same_row(span, *b) && b->left >= span.right && (!nearest || b->left < *nearest))
			nearest = b->left;
	}
	return nearest;
}

} // namespace

void widen_stand_in_sizes(sys::state& state, element& parent) {
	// First every stand-in's span of the pieces drawn over it (a tab's icon), so that each label
	// below can stop at the next tab's span.
	std::vector<std::optional<drawn_span>> spans;
	for(int32_t i = 0; auto* e = parent.child_at(i); ++i)
		spans.push_back(stands_in(*e) ? span_drawn_over(parent, i) : std::nullopt);
	for(int32_t i = 0; auto* e = parent.child_at(i); ++i) {
		if(!stands_in(*e))
			continue;
		auto const at = element::child_position_unmirrored(parent, *e);
		box span = spans[size_t(i)] ? spans[size_t(i)]->span : box{at.x, at.y, at.x + 16, at.y + 16};
		bool taken = spans[size_t(i)].has_value();
		bool const named = spans[size_t(i)] && spans[size_t(i)]->has_text;
		// The tab's name, unless a text drawn over it is: the first sibling after the joined ones in
		// the file (the next one drawn over it) when it is a text on its row that begins right of the span before the next tab (or on
		// its left, a few pixels from it), with the texts drawn over that one (its shadow). A reader
		// takes the words after a tab's icon, up to the next tab, for the tab's name; a box reaching
		// past the next tab gives the rest to that tab.
		int32_t j = i;
		while(j-- > 0) {
			auto const b = drawn_box(parent, *parent.child_at(j));
			if(!b || span.overlaps(*b))
				continue;
			break;
		}
		auto const first = j >= 0 ? drawn_box(parent, *parent.child_at(j)) : std::nullopt;
		if(!named && first && get_kind(parent.child_at(j)->base_data) == element_kind::text && same_row(span, *first)) {
			auto const limit = next_tab_left(parent, i, span, spans);
			bool const right = first->left >= span.right && (!limit || first->left < *limit);
			bool const left = first->right <= span.left && span.left - first->right <= label_gap;
			if(right || left) {
				box label = *first;
				for(int32_t k = j; k-- > 0;) {
					auto const b = drawn_box(parent, *parent.child_at(k));
					if(!b || get_kind(parent.child_at(k)->base_data) != element_kind::text || !label.overlaps(*b))
						break;
					label = joined(label, *b);
				}
				span = joined(span, label);
				if(right && limit)
					span.right = std::min(span.right, *limit);
				taken = true;
			}
		}
		if(taken)
			take_box(state, parent, *e, span);
	}
}

void fit_stand_in_sizes_to_row(sys::state& state, element& row) {
	for(int32_t i = 0; auto* e = row.child_at(i); ++i) {
		if(!stands_in(*e))
			continue;
		auto const at = element::child_position_unmirrored(row, *e);
		box const b{at.x, at.y, row.base_data.size_x, row.base_data.size_y};
		if(b.right > b.left && b.bottom > b.top)
			take_box(state, row, *e, b);
	}
}

element_definition_id definition_or_report(sys::state const& state, std::string_view name) {
	auto const id = find_definition_by_name(state, name);
	if(!id)
		report_missing_definition(state, name);
	return id;
}

element_definition_id find_definition_by_name(sys::state const& state, std::string_view name) noexcept {
	auto const key = state.key_lookup.find(name);
	if(key == state.key_lookup.end())
		return element_definition_id{};
	auto const found = state.ui_data.defs_by_name.find(*key);
	if(found == state.ui_data.defs_by_name.end())
		return element_definition_id{};
	return found->second;
}

void fill_definitions_by_name(sys::state& state) {
	auto& index = state.ui_data.defs_by_name;
	auto const& gui = state.ui_definitions.gui;
	index.clear();
	index.max_load_factor(0.8f);
	for(size_t i = gui.size(); i-- > 0;) {
		auto const& d = gui[i];
		if(is_top_level(d) && d.name != 0)
			index.insert_or_assign(dcon::text_key(d.name), element_definition_id(uint16_t(i + 1)));
	}
}

} // namespace ui
