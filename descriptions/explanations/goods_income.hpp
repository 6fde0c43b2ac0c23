// The goods-income tooltip of a province: what its resource gathering produces and earns, good by
// good, and why (base output, efficiency, throughput).
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"
#include "text/layout.hpp"

namespace sys {
struct state;
}

namespace ui {

void province_goods_income_description(sys::state& state, text::multi_column_layout& layout, dcon::province_id province);
// One row of the goods table: the good, the amount produced (at +90) and its profit (at +180);
// nothing for a good produced below 0.0001.
void province_goods_income_row(sys::state& state, text::multi_column_layout& layout, dcon::province_id province,
	dcon::commodity_id good);

} // namespace ui
