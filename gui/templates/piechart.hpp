// Pie charts: a disc of 200 equal slices, each coloured by the key that owns it, whose shares come
// from amounts the owner appends; a tooltip names the key under the mouse. The demographic charts
// fill themselves from the province, nation or pop their ancestors answer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/state.hpp"
#include "graphics/draw_sink.hpp"
#include "graphics/textures.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/typed_payload.hpp"
#include "queries/demographics.hpp"
#include "text/layout.hpp"

namespace ui {

inline constexpr int32_t piechart_resolution = 200;

// The slice colour (red in the low byte) and the tooltip name of each key type.
uint32_t piechart_color(sys::state const& state, dcon::ideology_id k);
uint32_t piechart_color(sys::state const& state, dcon::issue_option_id k);
uint32_t piechart_color(sys::state const& state, dcon::pop_type_id k);
uint32_t piechart_color(sys::state const& state, dcon::culture_id k);
uint32_t piechart_color(sys::state const& state, dcon::religion_id k);
uint32_t piechart_color(sys::state const& state, dcon::nation_id k);
uint32_t piechart_color(sys::state const& state, dcon::political_party_id k);
dcon::text_key piechart_name(sys::state const& state, dcon::ideology_id k);
dcon::text_key piechart_name(sys::state const& state, dcon::issue_option_id k);
dcon::text_key piechart_name(sys::state const& state, dcon::pop_type_id k);
dcon::text_key piechart_name(sys::state const& state, dcon::culture_id k);
dcon::text_key piechart_name(sys::state const& state, dcon::religion_id k);
// The nation's name as its government names it, else its identity's.
dcon::text_key piechart_name(sys::state const& state, dcon::nation_id k);
dcon::text_key piechart_name(sys::state const& state, dcon::political_party_id k);

// One line: the name, ":", a space and the share in percent with one decimal, in white.
void piechart_tooltip_line(sys::state& state, text::layout_base& contents, dcon::text_key name, float share);

// The slice under a point relative to the centre: 0 at the left (and at the centre itself), running
// clockwise on screen, 50 straight up; 200 only for a point a hair below the leftward direction.
int32_t piechart_slice_at(float dx, float dy) noexcept;

// What update_chart does to amounts and slice counts, apart from the colours: an amount that is no
// number, infinite or negative counts as 0; a total that is not positive and finite empties the
// chart; counts never pass what remains of the 200.
template<typename Entry>
void piechart_shares(std::vector<Entry>& entries) {
	for(auto& e : entries) {
		if(!(e.value >= 0.0f) || !std::isfinite(e.value))
			e.value = 0.0f;
		e.slices = 0;
	}
	std::sort(entries.begin(), entries.end(), [](Entry const& a, Entry const& b) {
		if(a.value != b.value)
			return a.value > b.value;
		return a.key.index() < b.key.index();
	});
	float total = 0.0f;
	for(auto const& e : entries)
		total += e.value;
	if(!(total > 0.0f) || !std::isfinite(total)) {
		entries.clear();
		return;
	}
	int32_t sum = 0;
	for(auto& e : entries) {
		float scaled = e.value * float(piechart_resolution);
		float const q = std::isfinite(scaled) ? scaled / total : (e.value / total) * float(piechart_resolution);
		int32_t const count = q >= float(piechart_resolution) ? piechart_resolution : q > 0.0f ? int32_t(q) : 0;
		int32_t const given = std::min(count, piechart_resolution - sum);
		e.slices = uint8_t(given);
		sum += given;
		e.value = e.value / total;
	}
	while(sum < piechart_resolution && !entries.empty()) {
		for(auto& e : entries) {
			if(sum >= piechart_resolution)
				break;
			e.slices = uint8_t(e.slices + 1);
			++sum;
		}
	}
}

template<typename Key>
class piechart : public element {
public:
	struct entry {
		float value = 0.0f;
		Key key{};
		uint8_t slices = 0;
	};

	ogl::byte_texture texture{piechart_resolution, 3};
	std::vector<entry> entries;
	float radius = 0.0f;

	// Amounts to shares and slices, then the texels: each entry's colour over its slices in order,
	// black after the last; the texture is marked for upload.
	void update_chart(sys::state& state) {
		piechart_shares(entries);
		// Through a local pointer: a byte store could otherwise alias the vector's own pointer,
		// which would be read again for every byte.
		uint8_t* const bytes = texture.data.data();
		size_t const size = texture.data.size();
		size_t const texels = size / 3;
		size_t t = 0;
		for(auto const& e : entries) {
			if(e.slices == 0)
				continue;
			uint32_t const c = piechart_color(state, e.key);
			uint8_t const r = uint8_t(c & 0xFF);
			uint8_t const g = uint8_t((c >> 8) & 0xFF);
			uint8_t const b = uint8_t((c >> 16) & 0xFF);
			size_t const stop = std::min(texels, t + size_t(e.slices));
			for(; t < stop; ++t) {
				bytes[t * 3 + 0] = r;
				bytes[t * 3 + 1] = g;
				bytes[t * 3 + 2] = b;
			}
		}
		std::fill(bytes + t * 3, bytes + size, uint8_t(0));
		texture.data_updated = 1;
	}

	// The definition's x is the centre and its width the radius: the box becomes the disc's square.
	void on_create(sys::state&) override {
		int32_t const r = base_data.size_x;
		base_data.position_x = int16_t(base_data.position_x - r);
		base_data.size_x = int16_t(base_data.size_x * 2);
		base_data.size_y = int16_t(base_data.size_y * 2);
		radius = float(r);
	}

	void render(sys::state& state, int32_t x, int32_t y) override {
		if(entries.empty())
			return;
		// The texture exists only where GL draws (at once or replayed); a recording form is given no GL name.
		bool const drawing_with_gl = ogl::draws_with_gl(state);
		ogl::render_piechart(state, float(x), float(y), float(base_data.size_x), drawing_with_gl ? texture.handle() : 0u);
	}

	message_result test_mouse(sys::state&, int32_t x, int32_t y, mouse_probe probe) override {
		if(probe == mouse_probe::scroll)
			return message_result::unseen;
		float const dx = float(x) - radius;
		float const dy = float(y) - radius;
		return std::sqrt(dx * dx + dy * dy) <= radius ? message_result::consumed : message_result::unseen;
	}
	message_result on_lbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) override {
		return message_result::consumed;
	}
	message_result on_rbutton_down(sys::state&, int32_t, int32_t, sys::key_modifiers) override {
		return message_result::consumed;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_every_frame;
	}

	// The entry whose slices hold the slice under the point; nothing past the last.
	entry const* entry_at(int32_t x, int32_t y) const noexcept {
		int32_t index = piechart_slice_at(float(x) - radius, float(y) - radius);
		for(auto const& e : entries) {
			if(index < e.slices)
				return &e;
			index -= e.slices;
		}
		return nullptr;
	}
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override {
		if(auto const* e = entry_at(x, y))
			entry_tooltip(state, e->key, e->value, contents);
	}
	virtual void entry_tooltip(sys::state& state, Key key, float share, text::layout_base& contents) {
		piechart_tooltip_line(state, contents, piechart_name(state, key), share);
	}
};

// How many ids a dimension has.
inline int32_t dimension_size(sys::state const& state, dcon::ideology_id) {
	return int32_t(state.container.ideology_size());
}
inline int32_t dimension_size(sys::state const& state, dcon::issue_option_id) {
	return int32_t(state.container.issue_option_size());
}
inline int32_t dimension_size(sys::state const& state, dcon::pop_type_id) {
	return int32_t(state.container.pop_type_size());
}
inline int32_t dimension_size(sys::state const& state, dcon::culture_id) {
	return int32_t(state.container.culture_size());
}

// A chart of a location's people by one dimension. The location is asked of the parent and then
// its ancestors; whoever answers may leave a province, a nation or (for the pop charts) a pop.
template<typename Location, typename Dimension>
class demographic_piechart : public piechart<Dimension> {
public:
	void on_update(sys::state& state) override {
		this->entries.clear();
		typed_payload location(Location{});
		if(this->parent) {
			(void)send_up(this->parent, state, location);
			add_slices(state, location);
		}
		this->update_chart(state);
	}

	// An entry for every id of the dimension whose value at the location is positive, the location
	// read once (a pop answered first when the chart is a pop's, then a province, then a nation).
	void add_slices(sys::state& state, typed_payload& location) {
		auto& c = state.container;
		int32_t const n = dimension_size(state, Dimension{});
		auto append = [&](auto const& value_of) {
			for(int32_t i = 0; i < n; ++i) {
				auto const d = Dimension::from_index(i);
				float const value = value_of(d);
				if(value > 0.0f)
					this->entries.push_back(typename piechart<Dimension>::entry{value, d, 0});
			}
		};
		if constexpr(std::is_same_v<Location, dcon::pop_id>) {
			if(auto const* pop = location.get<dcon::pop_id>(); pop && *pop) {
				auto const at = *pop;
				append([&](Dimension d) { return c.pop.demographics.get(at, demographics::pop_key(state, d)); });
				return;
			}
		}
		if(auto const* p = location.get<dcon::province_id>(); p && *p) {
			auto const at = *p;
			append([&](Dimension d) { return c.province.demographics.get(at, demographics::to_key(state, d)); });
		} else if(auto const* nation = location.get<dcon::nation_id>(); nation && *nation) {
			auto const at = *nation;
			append([&](Dimension d) { return c.nation.demographics.get(at, demographics::to_key(state, d)); });
		}
	}
};

// The six charts of the windows.
using pop_issues_piechart = demographic_piechart<dcon::pop_id, dcon::issue_option_id>;
using pop_ideology_piechart = demographic_piechart<dcon::pop_id, dcon::ideology_id>;
using province_ideology_piechart = demographic_piechart<dcon::province_id, dcon::ideology_id>;
using province_culture_piechart = demographic_piechart<dcon::province_id, dcon::culture_id>;
using province_workforce_piechart = demographic_piechart<dcon::province_id, dcon::pop_type_id>;
using nation_ideology_piechart = demographic_piechart<dcon::nation_id, dcon::ideology_id>;

} // namespace ui
