// The production window's goods page: every good by category, with the player's workers making
// it and the nation's domestic supply.
#include "gui/windows/production/goods_production_view.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/factory_values.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// A category's value is its index here, and the goods page lays its headings out in this order.
// Keep category_count equal to the number of keys: it bounds both the layout loop and the lookup
// in the header.
constexpr std::string_view category_keys[] = {"military_goods", "raw_material_goods", "industrial_goods", "consumer_goods",
	"industrial_and_consumer_goods"};
constexpr uint8_t category_count = 5;
constexpr int32_t base_x = 33;
constexpr int32_t start_y = 50;

// Gives 0 for a null nation or when no artisan pop type is defined. The key is checked against the
// table's key count before the read, so a key past the end also gives 0.
float artisans_of(sys::state const& state, dcon::nation_id n) noexcept {
	auto const t = state.culture_definitions.artisans;
	auto const& d = state.container.nation.demographics;
	if(!n || !t)
		return 0.0f;
	auto const k = demographics::to_key(state, t);
	return k.value <= d.key_count() ? d.get(n, k) : 0.0f;
}

// Walks the nation's owned provinces and the factories located in each, and calls f for those
// whose type outputs the good. A factory counts here whether or not it has workers; the callers
// multiply by employment, so an idle one adds 0.
template<typename F>
void for_each_factory_of(sys::state const& state, dcon::nation_id n, dcon::commodity_id good, F&& f) {
	auto const& c = state.container;
	for(auto po : c.province_ownership_of_nation(n)) {
		for(auto fl : c.factory_location_of_province(dcon::province_id(po))) {
			auto const factory = dcon::factory_id(fl);
			if(c.factory_type.output[c.factory.building_type[factory]] == good)
				f(factory);
		}
	}
}

// The query starts at the parent, and goods_production_entry::on_message answers it with the
// entry's good. A child therefore stores no good of its own.
dcon::commodity_id entry_good(sys::state& state, element& self) {
	return query_up<dcon::commodity_id>(state, self.parent);
}

std::string workers_text(sys::state& state, element& self) {
	auto const g = entry_good(state, self);
	return text::format_large_number(narrowing::saturate(goods_workers(state, state.local_player_nation, g), INT64_MIN, INT64_MAX));
}
std::string secondary_workers_text(sys::state& state, element& self) {
	auto const g = entry_good(state, self);
	return text::format_large_number(
		narrowing::saturate(goods_secondary_workers(state, state.local_player_nation, g), INT64_MIN, INT64_MAX));
}

class goods_domestic_supply_text : public simple_text {
public:
	// With no good or no player nation the previous text stays as it is.
	void on_update(sys::state& state) override {
		auto const g = entry_good(state, *this);
		auto const n = state.local_player_nation;
		if(g && n)
			set_text(state, text::format_float(state.container.nation.domestic_market_pool.get(n, g), 1));
	}
};

// The frame of a factory worker type's icon.
template<bool Primary>
class factory_worker_icon : public image {
public:
	void on_update(sys::state& state) override {
		auto const t = Primary ? state.culture_definitions.primary_factory_worker : state.culture_definitions.secondary_factory_worker;
		// Sprites count from 1 and frames from 0: sprite 3 gives frame 2. Sprite 0 would give -1
		// and is held at 0, the frame also used when the pop type is undefined.
		frame = t ? std::max(int32_t(state.container.pop_type.sprite[t]) - 1, 0) : 0;
	}
};

constexpr child_row<goods_production_entry> entry_children[] = {
	{"output_factory", &child_of<goods_production_entry, commodity_icon>},
	{"output", &child_of<goods_production_entry, value_text<&workers_text>>},
	{"output2", &child_of<goods_production_entry, value_text<&secondary_workers_text>>},
	{"prod_producing_not_total", &kept_child<goods_production_entry, image, &goods_production_entry::none_made>},
	{"pop_factory", &child_of<goods_production_entry, factory_worker_icon<true>>},
	{"pop_factory2", &child_of<goods_production_entry, factory_worker_icon<false>>},
};
static_assert(child_names_unique(entry_children));

} // namespace

float goods_workers(sys::state const& state, dcon::nation_id n, dcon::commodity_id good) noexcept {
	auto const& c = state.container;
	if(!n || !good)
		return 0.0f;
	// This branch returns before artisans and factories are looked at. For a gathered good they
	// are counted by goods_secondary_workers instead, so the two figures of an entry don't
	// overlap.
	if(c.commodity.rgo_amount[good] > 0.0f || !c.commodity.key_factory[good]) {
		float sum = 0.0f;
		for(auto po : c.province_ownership_of_nation(n))
			sum += c.province.rgo_employment[dcon::province_id(po)];
		return sum;
	}
	// Artisans count by the good's share of their work, factories by their filled primary places.
	// If a level employs 10000 and the craftsmen fraction is 0.8, a level 2 factory with primary
	// employment 0.5 adds 2 * 10000 * 0.5 * 0.8 = 8000.
	float v = economy::artisan_share(state, n, good) * artisans_of(state, n);
	float const per_level = state.defines.bramo_factory_per_level_employment;
	float const s = state.economy_definitions.craftsmen_fraction;
	for_each_factory_of(state, n, good, [&](dcon::factory_id f) {
		v += float(c.factory.level[f]) * per_level * c.factory.primary_employment[f] * s;
	});
	return v;
}

float goods_secondary_workers(sys::state const& state, dcon::nation_id n, dcon::commodity_id good) noexcept {
	auto const& c = state.container;
	if(!n || !good)
		return 0.0f;
	float const per_level = state.defines.bramo_factory_per_level_employment;
	float const s = state.economy_definitions.craftsmen_fraction;
	bool const key = bool(c.commodity.key_factory[good]);
	float v = 0.0f;
	// For a gathered good the first figure holds RGO workers, so both kinds of factory worker are
	// added here. With 10000 per level, s = 0.8, level 2, primary 0.5 and secondary 0.25, a
	// factory adds 20000 * (0.2 * 0.25 + 0.8 * 0.5) = 9000.
	if(c.commodity.rgo_amount[good] > 0.0f) {
		if(!(c.commodity.artisan_output_amount[good] > 0.0f) && !key)
			return 0.0f;
		v = artisans_of(state, n) * c.nation.artisan_distribution.get(n, good);
		for_each_factory_of(state, n, good, [&](dcon::factory_id f) {
			v += float(c.factory.level[f]) * per_level *
				((1.0f - s) * c.factory.secondary_employment[f] + s * c.factory.primary_employment[f]);
		});
		return v;
	}
	if(!key)
		return 0.0f;
	// Primary workers and artisans are already in goods_workers for such a good, so the secondary
	// part stands alone: the same level 2 factory adds 20000 * 0.2 * 0.25 = 1000.
	for_each_factory_of(state, n, good, [&](dcon::factory_id f) {
		v += (1.0f - s) * c.factory.secondary_employment[f] * float(c.factory.level[f]) * per_level;
	});
	return v;
}

owned_element goods_category_header::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "cat_name") {
		auto made = make_element<simple_text>(state, id);
		title = made.get();
		return made;
	}
	return nullptr;
}
message_result goods_category_header::on_broadcast(sys::state& state, typed_payload& payload) {
	auto const* g = payload.get<goods_category>();
	if(!g)
		return message_result::unseen;
	if(title)
		title->set_text(state, g->value < category_count ? text::key_name_to_plain_string(state, category_keys[g->value]) : "???");
	return message_result::consumed;
}

owned_element goods_production_entry::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "output_total")
		return [&] {
			auto made = make_element<goods_domestic_supply_text>(state, id);
			supply = made.get();
			return owned_element(std::move(made));
		}();
	return make_child_from<goods_production_entry>(entry_children, *this, state, name, id);
}
// Exactly one of the two children shows. The test uses the good's total production, which isn't
// kept per nation, so a good the player doesn't make still shows its supply figure when others
// make it.
void goods_production_entry::on_update(sys::state& state) {
	bool const made = good && state.container.commodity.total_production[good] > 0.0f;
	if(supply)
		supply->set_visible(state, made);
	if(none_made)
		none_made->set_visible(state, !made);
}
message_result goods_production_entry::on_message(sys::state&, typed_payload& payload) {
	if(answer(payload, dcon::commodity_id(good)))
		return message_result::consumed;
	return message_result::unseen;
}

void build_goods_production_view(sys::state& state, element& window, std::vector<element*>& group) {
	auto const& c = state.container;
	auto const header_id = definition_or_report(state, "production_goods_name");
	auto const entry_id = definition_or_report(state, "production_info");
	int32_t x = base_x;
	int32_t y = start_y;
	// Positions are 16-bit, so the running 32-bit coordinates are clamped before the narrowing; a
	// very long page piles up at the limit rather than wrapping to negative positions.
	auto place = [&](auto& made, int32_t px, int32_t py) {
		made->base_data.position_x = int16_t(std::clamp(px, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->base_data.position_y = int16_t(std::clamp(py, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->parent = &window;
		made->set_visible(state, false);
	};
	for(uint8_t g = 0; g < category_count; ++g) {
		bool any = false;
		// Both scans start at index 1, so commodity 0 never gets an entry. A category without
		// goods is skipped whole, taking no header and no height.
		for(uint32_t i = 1; i < c.commodity_size() && !any; ++i)
			any = c.commodity.commodity_group[dcon::commodity_id::from_index(i)] == g;
		if(!any)
			continue;
		x = base_x;
		if(header_id) {
			if(auto header = make_element<goods_category_header>(state, header_id)) {
				typed_payload category(goods_category{g});
				(void)header->dispatch_broadcast(state, category);
				place(header, x, y);
				y += header->base_data.size_y;
				group.push_back(header.get());
				window.add_child_to_front(std::move(header));
			}
		}
		if(!entry_id)
			continue;
		int32_t last_height = 0;
		for(uint32_t i = 1; i < c.commodity_size(); ++i) {
			auto const good = dcon::commodity_id::from_index(i);
			if(c.commodity.commodity_group[good] != g)
				continue;
			auto entry = make_element<goods_production_entry>(state, entry_id);
			if(!entry)
				break;
			entry->good = good;
			place(entry, x, y);
			int32_t const w = entry->base_data.size_x;
			last_height = entry->base_data.size_y;
			x += w;
			// Wraps when the next entry would reach the right edge, an exact fit included. In a
			// window 800 wide with entries 250 wide, entries go at 33, 283 and 533; then x is 783,
			// and 783 + 250 passes 800, so the fourth starts a new row.
			if(x + w >= window.base_data.size_x) {
				x = base_x;
				y += last_height;
			}
			// The group gets a plain pointer while the window takes ownership, so the pointer must
			// be read before the move and is valid only as long as the window keeps the entry.
			group.push_back(entry.get());
			window.add_child_to_front(std::move(entry));
		}
		// Closes a partly filled row. If the last entry has just wrapped, x is back at base_x and
		// y has already moved, so adding the height again would leave an empty row before the next
		// heading.
		if(x > base_x)
			y += last_height;
	}
}

} // namespace ui
