// Emits the container's operations: setters, resets, creation, deletion with its cascades, moves.
#include "model.hpp"

#include <algorithm>
#include <set>
#include <vector>

namespace container_gen {

namespace {

// Zero one row of every column the kind owns (not `_index`, not reverse lists it owns as a target).
void emit_zero_row(model const&, out_text& o, kind const& k) {
	o("void data_container::", k.name, "_zero_row(uint32_t index) noexcept {");
	bool any = false;
	for(auto& p : k.properties) {
		if(p.name == "_index")
			continue;
		any = true;
		if(p.form == shape::list)
			o("\t", k.name, ".", p.name, ".release_rows(index, 1);");
		else
			o("\t", k.name, ".", p.name, ".zero_rows(index, 1);");
	}
	if(!any)
		o("\t(void)index;");
	o("}");
	o();
}

std::string key_expr(kind const& k, std::string const& row) {
	if(k.pair.ordered) {
		return "(uint32_t(" + k.name + "." + k.pair.high + "[" + row + "].value) << " + std::to_string(k.pair.shift) + ") | uint32_t(" + k.name + "." + k.pair.low + "[" + row + "].value)";
	}
	auto& l = k.links[0].name;
	return "(uint32_t(" + k.name + "." + l + "[" + row + "][1].value) << " + std::to_string(k.pair.shift) + ") | uint32_t(" + k.name + "." + l + "[" + row + "][0].value)";
}

void emit_setters(model const& m, out_text& o, kind const& k) {
	auto& sk = m.sized_by(k);
	std::string const id = id_of(k.name);
	for(auto& lk : k.links) {
		std::string const tid = id_of(lk.target);
		std::string const rev = reverse_column(k, lk);
		std::string const col = link_column(k, lk);
		if(lk.two_slot) {
			o("void data_container::", k.name, "_set_", lk.name, "(", id, " row, int slot, ", tid, " target) noexcept {");
			o("\t", tid, " const old = ", col, "[row][slot];");
			o("\tif(old)");
			o("\t\tdetail::list_remove_one_from_back(", rev, ", old, row);");
			o("\tif(target)");
			o("\t\t", rev, ".push_back(target, row);");
			o("\t", col, "[row][slot] = target;");
			o("}");
		} else if(lk.one_to_one) {
			o("void data_container::", k.name, "_set_", lk.name, "(", id, " row, ", tid, " target) noexcept {");
			o("\t", tid, " const old = ", col, "[row];");
			o("\tif(old)");
			o("\t\t", rev, "[old] = ", id, "();");
			o("\tif(!target) {");
			o("\t\t", col, "[row] = ", tid, "();");
			o("\t\treturn;");
			o("\t}");
			o("\tif(", id, " const other = ", rev, "[target]; other)");
			o("\t\t", col, "[other] = ", tid, "();");
			o("\t", rev, "[target] = row;");
			o("\t", col, "[row] = target;");
			o("}");
		} else {
			o("void data_container::", k.name, "_set_", lk.name, "(", id, " row, ", tid, " target) noexcept {");
			o("\t", tid, " const old = ", col, "[row];");
			o("\tif(old)");
			o("\t\tdetail::list_remove_first(", rev, ", old, row);");
			o("\tif(target)");
			o("\t\t", rev, ".push_back(target, row);");
			o("\t", col, "[row] = target;");
			o("}");
		}
		o();
		// Reset on shrink: n is the new size of the kind (or 0 from the target's resize).
		o("bool data_container::", k.name, "_reset_", lk.name, "(uint32_t n) noexcept {");
		o("\tif(n > ", std::to_string(sk.capacity), ")");
		o("\t\treturn false;");
		o("\tif(n >= ", sk.name, ".m_size)");
		o("\t\treturn true;");
		o("\t", col, ".zero_rows(0, ", sk.name, ".m_size);");
		if(lk.one_to_one)
			o("\t", rev, ".zero_rows(0, ", std::to_string(m.get(lk.target).capacity), ");");
		else
			o("\t", rev, ".release_rows(0, ", std::to_string(m.get(lk.target).capacity), ");");
		if(k.pair.present)
			o("\t", k.name, ".pair_map.clear();");
		o("\treturn true;");
		o("}");
		o();
	}
}

// The links of an object kind that its deletion undoes, by the relationship that holds them: its own
// links, those of each relationship keyed by it, and the links of other relationships to it, in the
// order the cascade and the move of the last row take them.
struct link_item {
	kind const* rel;
	link const* lk;
	enum class role { own, keyed, incoming } how;
};
std::vector<link_item> link_items(model const& m, kind const& k) {
	std::vector<link_item> items;
	for(auto& lk : k.links)
		items.push_back({ &k, &lk, link_item::role::own });
	if(auto it = m.keyed_by.find(k.name); it != m.keyed_by.end())
		for(auto rel : it->second)
			items.push_back({ rel, &rel->links[0], link_item::role::keyed });
	if(auto it = m.incoming.find(k.name); it != m.incoming.end())
		for(auto& in : it->second)
			items.push_back({ in.rel, in.lk, link_item::role::incoming });
	return items;
}

// Deletes or unlinks the rows of one relationship that link to `x` of object kind `k` (a piece of the
// second half of a cascade).
void emit_incoming_cascade_item(out_text& o, kind const& k, kind const& rel, link const& lk, std::string const& x,
	std::string const& indent) {
	std::string const rid = id_of(rel.name);
	std::string const rev = reverse_column(rel, lk);
	if(lk.one_to_one) {
		o(indent, "if(", rid, " const r = ", rev, "[", x, "]; r)");
		o(indent, "\t", rel.name, "_set_", lk.name, "(r, ", id_of(k.name), "());");
		return;
	}
	o(indent, "{");
	o(indent, "\tdetail::id_copy<", rid, "> rows(", rev, ".get(", x, "));");
	if(rel.row_kind == rows::keyed) {
		o(indent, "\tfor(auto r : rows.items())");
		o(indent, "\t\t", rel.name, "_set_", lk.name, "(r, ", id_of(k.name), "());");
	} else if(rel.row_kind == rows::free_list) {
		o(indent, "\tfor(auto r : rows.items())");
		o(indent, "\t\tdelete_", rel.name, "(r);");
	} else if(rel.row_kind == rows::move_last) {
		o(indent, "\trows.sort_descending_unique();");
		o(indent, "\tfor(auto r : rows.items())");
		o(indent, "\t\tdelete_", rel.name, "(r);");
	} else {
		// Rows that are never deleted are unlinked instead.
		o(indent, "\tfor(auto r : rows.items())");
		o(indent, "\t\t", rel.name, "_set_", lk.name, "(r, ", id_of(k.name), "());");
	}
	o(indent, "}");
}

// Whether the row's side of a link item is one entry of its target's list: a one-slot link to a target
// that many rows may name. The row is then listed once, and its entry found from either end is the same.
bool listed_once(link_item const& item) noexcept {
	return item.how != link_item::role::incoming && !item.lk->two_slot && !item.lk->one_to_one;
}

// The cascade's piece of one link item for the row `x`. `from_back`: a row listed once is looked for
// from the back of its target's list (where the newest rows are), with the same result as the
// setter's search from the front.
void emit_cascade_item(out_text& o, kind const& k, link_item const& item, std::string const& x, std::string const& indent,
	bool from_back = false) {
	auto& rel = *item.rel;
	auto& lk = *item.lk;
	if(from_back && listed_once(item)) {
		std::string const col = link_column(rel, lk);
		o(indent, "if(auto const t = ", col, "[", x, "]; t) {");
		o(indent, "\tdetail::list_remove_one_from_back(", reverse_column(rel, lk), ", t, ", x, ");");
		o(indent, "\t", col, "[", x, "] = ", id_of(lk.target), "();");
		o(indent, "}");
		return;
	}
	switch(item.how) {
	case link_item::role::own:
		if(lk.two_slot) {
			o(indent, k.name, "_set_", lk.name, "(", x, ", 0, ", id_of(lk.target), "());");
			o(indent, k.name, "_set_", lk.name, "(", x, ", 1, ", id_of(lk.target), "());");
		} else {
			o(indent, k.name, "_set_", lk.name, "(", x, ", ", id_of(lk.target), "());");
		}
		return;
	case link_item::role::keyed:
		o(indent, rel.name, "_set_", lk.name, "(", x, ", ", id_of(lk.target), "());");
		return;
	case link_item::role::incoming:
		emit_incoming_cascade_item(o, k, rel, lk, x, indent);
		return;
	}
}

// The move of the last row's piece of one link item: `hole`, `last`, `from` and `to` as in
// <kind>_move_last_into; `from_back` as for emit_cascade_item.
void emit_move_item(out_text& o, link_item const& item, std::string const& indent, bool from_back = false) {
	auto& rel = *item.rel;
	auto& lk = *item.lk;
	std::string const col = link_column(rel, lk);
	std::string const rev = reverse_column(rel, lk);
	if(from_back && listed_once(item)) {
		o(indent, "if(auto t = ", col, "[last]; t)");
		o(indent, "\tdetail::list_replace_one_from_back(", rev, ", t, last, hole);");
		o(indent, col, ".move_row(from, to);");
		return;
	}
	if(item.how != link_item::role::incoming) {
		// A link held by the moving row.
		if(lk.two_slot) {
			o(indent, "for(int slot = 0; slot < 2; ++slot) {");
			o(indent, "\tif(auto t = ", col, "[last][slot]; t)");
			o(indent, "\t\tdetail::list_replace_first(", rev, ", t, last, hole);");
			o(indent, "}");
		} else if(lk.one_to_one) {
			o(indent, "if(auto t = ", col, "[last]; t)");
			o(indent, "\t", rev, "[t] = hole;");
		} else {
			o(indent, "if(auto t = ", col, "[last]; t)");
			o(indent, "\tdetail::list_replace_first(", rev, ", t, last, hole);");
		}
		o(indent, col, ".move_row(from, to);");
		return;
	}
	// Rows of another relationship that link to the moving object.
	if(lk.one_to_one) {
		o(indent, "if(auto r = ", rev, "[last]; r)");
		o(indent, "\t", col, "[r] = hole;");
		o(indent, rev, ".move_row(from, to);");
		return;
	}
	o(indent, "for(auto r : ", rev, ".get(last)) {");
	if(lk.two_slot) {
		o(indent, "\tfor(int slot = 0; slot < 2; ++slot)");
		o(indent, "\t\tif(", col, "[r][slot] == last)");
		o(indent, "\t\t\t", col, "[r][slot] = hole;");
	} else {
		o(indent, "\t", col, "[r] = hole;");
	}
	o(indent, "}");
	o(indent, rev, ".move_row(from, to);");
}

void emit_cascade(model const& m, out_text& o, kind const& k) {
	std::string const id = id_of(k.name);
	o("void data_container::", k.name, "_cascade(", id, " x) noexcept {");
	// Links this row holds (its own, or those of relationships keyed by it), then the rows that link to it.
	for(auto const& item : link_items(m, k))
		emit_cascade_item(o, k, item, "x", "\t");
	o("}");
	o();
}

void emit_move_last(model const& m, out_text& o, kind const& k) {
	std::string const id = id_of(k.name);
	// A kind whose deletions may leave its properties for later has its links' part on its own.
	bool const split = k.flags.deferred_delete;
	o("void data_container::", k.name, split ? "_move_last_links_into(" : "_move_last_into(", id, " hole, ", id, " last) noexcept {");
	o("\tuint32_t const from = uint32_t(last.index());");
	o("\tuint32_t const to = uint32_t(hole.index());");
	for(auto const& item : link_items(m, k))
		emit_move_item(o, item, "\t");
	if(split) {
		o("}");
		o();
		o("void data_container::", k.name, "_move_last_into(", id, " hole, ", id, " last) noexcept {");
		o("\t", k.name, "_move_last_links_into(hole, last);");
		o("\tuint32_t const from = uint32_t(last.index());");
		o("\tuint32_t const to = uint32_t(hole.index());");
	}
	for(auto& p : k.properties)
		o("\t", k.name, ".", p.name, ".move_row(from, to);");
	if(k.pair.present)
		o("\t", k.name, ".pair_map.assign(", k.name, "_key_of(hole), hole);");
	o("}");
	o();
}

// The link items of a kind whose deletions are left for later, grouped into units that share no
// memory: one per relationship, when a relationship whose rows the cascade deletes is itself linked
// to by nothing (its deletions then touch only its own rows and the lists of its own links); else all
// of them in one unit.
std::vector<std::vector<link_item>> link_units(model const& m, kind const& k) {
	auto const items = link_items(m, k);
	bool apart = true;
	for(auto const& item : items) {
		auto const& rel = *item.rel;
		bool const deletes = item.how == link_item::role::incoming && !item.lk->one_to_one &&
			(rel.row_kind == rows::free_list || rel.row_kind == rows::move_last);
		if(deletes && (m.incoming.count(rel.name) != 0 || m.keyed_by.count(rel.name) != 0))
			apart = false;
	}
	std::vector<std::vector<link_item>> units;
	std::vector<std::string> names;
	for(auto const& item : items) {
		auto const at = std::find(names.begin(), names.end(), item.rel->name);
		if(!apart && !units.empty()) {
			units[0].push_back(item);
		} else if(at == names.end()) {
			names.push_back(item.rel->name);
			units.push_back({ item });
		} else {
			units[size_t(at - names.begin())].push_back(item);
		}
	}
	return units;
}

// For a row listed once in its target's list: the link cells of the holes sixteen moves ahead, and
// the lists of the targets of the hole and the last row eight moves ahead, fetched into the cache.
// Each move waits on the cell, the list's place and the list in turn, which the moves ahead then
// wait on side by side; a fetch reads the cells as they stand and changes nothing.
void emit_fetch_ahead(out_text& o, std::string const& id, link_item const& item, std::string const& indent) {
	std::string const col = link_column(*item.rel, *item.lk);
	std::string const rev = reverse_column(*item.rel, *item.lk);
	o(indent, "if(i + 16 < moves.size())");
	o(indent, "\t__builtin_prefetch(&", col, "[", id, "::from_index(int32_t(moves[i + 16].hole))]);");
	o(indent, "if(i + 8 < moves.size()) {");
	o(indent, "\tauto const ahead = moves[i + 8];");
	o(indent, "\tif(auto const t = ", col, "[", id, "::from_index(int32_t(ahead.hole))]; t)");
	o(indent, "\t\t__builtin_prefetch(", rev, ".get(t).data());");
	o(indent, "\tif(auto const t = ", col, "[", id, "::from_index(int32_t(ahead.last))]; t)");
	o(indent, "\t\t__builtin_prefetch(", rev, ".get(t).data());");
	o(indent, "}");
}

// For a unit of rows of other relationships listed under the kind's rows: most rows are listed by
// none, and a move whose hole and last row hold no list (no block was given them) changes nothing.
void emit_skip_unlisted(out_text& o, std::string const& id, std::vector<link_item> const& unit, std::string const& indent) {
	std::string hole;
	std::string last;
	for(auto const& item : unit) {
		if(item.how != link_item::role::incoming || item.lk->one_to_one)
			return;
		std::string const rev = reverse_column(*item.rel, *item.lk);
		hole += (hole.empty() ? "" : " && ") + rev + ".get(" + id + "::from_index(int32_t(m.hole))).data() == nullptr";
		last += (last.empty() ? "" : " && ") + rev + ".get(" + id + "::from_index(int32_t(m.last))).data() == nullptr";
	}
	if(unit.empty())
		return;
	o(indent, "if(", hole, " && (m.hole == m.last || ", last, "))");
	o(indent, "\tcontinue;");
}

// The moves of one column of values (or of bits), its rows from `rows` on: each move leaves the hole
// with the last row's value and the last row cleared, in one load and two stores (hole == last: the
// row is cleared), as clearing the hole and then moving the last row into it does.
void emit_replayed_moves(out_text& o, std::string const& rows, bool bits, std::string const& indent) {
	if(bits) {
		o(indent, "uint8_t* const b = ", rows, ";");
		o(indent, "for(auto m : moves) {");
		o(indent, "\tbit_vector_set(b, int32_t(m.hole), bit_vector_test(b, int32_t(m.last)));");
		o(indent, "\tbit_vector_set(b, int32_t(m.last), false);");
		o(indent, "}");
		return;
	}
	o(indent, "auto* const r = ", rows, ";");
	o(indent, "for(auto m : moves) {");
	o(indent, "\tr[m.hole] = r[m.last];");
	o(indent, "\tr[m.last] = {};");
	o(indent, "}");
}

// The deletion that leaves the kind's property rows for later, and the replay of those moves by
// unit: the same rows as the zero_row-then-move of delete_<kind>, one property (or one key of an array)
// at a time.
void emit_deferred_delete(model const& m, out_text& o, kind const& k) {
	std::string const id = id_of(k.name);
	uint32_t fixed = 0;
	std::vector<property const*> keyed;
	for(auto& p : k.properties) {
		if(p.name == "_index")
			continue;
		if(p.form == shape::array || p.form == shape::bit_array)
			keyed.push_back(&p);
		else
			++fixed;
	}
	o("uint32_t data_container::", k.name, "_property_units() const noexcept {");
	std::string count = std::to_string(fixed) + "u";
	for(auto* p : keyed)
		count += " + " + k.name + "." + p->name + ".key_count()";
	o("\treturn ", count, ";");
	o("}");
	o();
	o("void data_container::", k.name, "_replay_deletions(uint32_t unit, std::span<row_move const> moves) noexcept {");
	o("\tswitch(unit) {");
	uint32_t u = 0;
	for(auto& p : k.properties) {
		if(p.name == "_index" || p.form == shape::array || p.form == shape::bit_array)
			continue;
		std::string const col = k.name + "." + p.name;
		o("\tcase ", std::to_string(u++), ": {");
		if(p.form == shape::list) {
			o("\t\tfor(auto m : moves) {");
			o("\t\t\t", col, ".release_rows(m.hole, 1);");
			o("\t\t\tif(m.hole != m.last)");
			o("\t\t\t\t", col, ".move_row(m.last, m.hole);");
			o("\t\t}");
		} else {
			emit_replayed_moves(o, p.form == shape::bit ? col + ".bits()" : col + ".rows()", p.form == shape::bit, "\t\t");
		}
		o("\t\treturn;");
		o("\t}");
	}
	o("\tdefault:");
	o("\t\tbreak;");
	o("\t}");
	if(keyed.empty()) {
		o("\t(void)moves;");
	} else {
		o("\tunit -= ", std::to_string(fixed), "u;");
		for(auto* p : keyed) {
			std::string const col = k.name + "." + p->name;
			o("\tif(unit < ", col, ".key_count()) {");
			if(p->form == shape::bit_array)
				emit_replayed_moves(o, col + ".bits(unit + 1)", true, "\t\t");
			else
				emit_replayed_moves(o, col + ".values(unit + 1) + 1", false, "\t\t");
			o("\t\treturn;");
			o("\t}");
			o("\tunit -= ", col, ".key_count();");
		}
	}
	o("}");
	o();
	// The links' part of the same deletions, by unit.
	auto const units = link_units(m, k);
	o("uint32_t data_container::", k.name, "_link_units() const noexcept {");
	o("\treturn ", std::to_string(units.size()), "u;");
	o("}");
	o();
	o("void data_container::", k.name, "_replay_link_deletions(uint32_t unit, std::span<row_move const> moves) noexcept {");
	o("\tswitch(unit) {");
	for(size_t u = 0; u < units.size(); ++u) {
		o("\tcase ", std::to_string(u), ":");
		o("\t\tfor(size_t i = 0; i < moves.size(); ++i) {");
		o("\t\t\tauto const m = moves[i];");
		for(auto const& item : units[u])
			if(listed_once(item))
				emit_fetch_ahead(o, id, item, "\t\t\t");
		emit_skip_unlisted(o, id, units[u], "\t\t\t");
		o("\t\t\t", id, " const hole = ", id, "::from_index(int32_t(m.hole));");
		for(auto const& item : units[u])
			emit_cascade_item(o, k, item, "hole", "\t\t\t", true);
		o("\t\t\tif(m.hole == m.last)");
		o("\t\t\t\tcontinue;");
		o("\t\t\t", id, " const last = ", id, "::from_index(int32_t(m.last));");
		o("\t\t\tuint32_t const from = m.last;");
		o("\t\t\tuint32_t const to = m.hole;");
		for(auto const& item : units[u])
			emit_move_item(o, item, "\t\t\t", true);
		o("\t\t}");
		o("\t\treturn;");
	}
	o("\tdefault:");
	o("\t\tbreak;");
	o("\t}");
	if(units.empty())
		o("\t(void)moves;");
	o("}");
	o();
	o("bool data_container::", k.name, "_deletions_fit(std::span<row_move const> moves) const noexcept {");
	o("\tif(moves.size() > ", k.name, ".m_size)");
	o("\t\treturn false;");
	o("\tuint32_t last = ", k.name, ".m_size;");
	o("\tfor(auto m : moves) {");
	o("\t\tif(m.last != --last || m.hole > m.last)");
	o("\t\t\treturn false;");
	o("\t}");
	o("\treturn true;");
	o("}");
	o();
	o("void data_container::", k.name, "_end_deletions(std::span<row_move const> moves) noexcept {");
	o("\t", k.name, ".m_size -= uint32_t(moves.size());");
	o("}");
	o();
}

void emit_delete(model const& m, out_text& o, kind const& k) {
	(void)m;
	std::string const id = id_of(k.name);
	o("void data_container::delete_", k.name, "(", id, " id) noexcept {");
	if(k.row_kind == rows::free_list) {
		o("\t// Ids not in use are ignored, so a stale id cannot corrupt the free list.");
		o("\tif(!", k.name, "_is_valid(id))");
		o("\t\treturn;");
		o("\tfree_list_give_back(", k.name, "._index.rows(), ", k.name, ".m_first_free, ", k.name, ".m_size, id);");
		o("\t", k.name, "_cascade(id);");
		o("\t", k.name, "_zero_row(uint32_t(id.index()));");
	} else {
		o("\tuint32_t const count = ", k.name, ".m_size;");
		o("\tif(!id.is_valid() || uint32_t(id.index()) >= count)");
		o("\t\treturn;");
		if(k.pair.present)
			o("\t", k.name, "_erase_key(id);");
		o("\t", k.name, "_cascade(id);");
		o("\t// The cascade may itself have deleted rows of this kind; take the last row now.");
		o("\tuint32_t const last_index = ", k.name, ".m_size - 1;");
		o("\tif(uint32_t(id.index()) == last_index) {");
		o("\t\t", k.name, "_zero_row(last_index);");
		o("\t} else {");
		if(k.pair.present)
			o("\t\t", k.name, "_erase_key(", id, "::from_index(int32_t(last_index)));");
		o("\t\t", k.name, "_zero_row(uint32_t(id.index()));");
		o("\t\t", k.name, "_move_last_into(id, ", id, "::from_index(int32_t(last_index)));");
		o("\t}");
		o("\t--", k.name, ".m_size;");
	}
	o("}");
	o();
}

void emit_resize(model const& m, out_text& o, kind const& k) {
	std::string const id = id_of(k.name);
	o("bool data_container::", k.name, "_resize(uint32_t n) noexcept {");
	o("\tif(n > ", std::to_string(k.capacity), ")");
	o("\t\treturn false;");
	o("\tuint32_t const old = ", k.name, ".m_size;");
	o("\tif(n < old) {");
	o("\t\tfor(uint32_t i = n; i < old; ++i)");
	o("\t\t\t", k.name, "_zero_row(i);");
	// n is at most the capacity here, so none of these resets can fail.
	for(auto& lk : k.links)
		o("\t\t(void)", k.name, "_reset_", lk.name, "(n);");
	if(auto it = m.keyed_by.find(k.name); it != m.keyed_by.end())
		for(auto rel : it->second)
			o("\t\t(void)", rel->name, "_reset_", rel->links[0].name, "(n);");
	if(auto it = m.incoming.find(k.name); it != m.incoming.end()) {
		for(auto& in : it->second)
			o("\t\t(void)", in.rel->name, "_reset_", in.lk->name, "(0);");
		std::set<std::string> emptied;
		for(auto& in : it->second)
			if(in.rel->flags.emptied_with_target && emptied.insert(in.rel->name).second)
				o("\t\t(void)", in.rel->name, "_resize(0);");
	}
	o("\t}");
	if(k.row_kind == rows::free_list)
		o("\tfree_list_rebuild(", k.name, "._index.rows(), ", std::to_string(k.capacity), ", old, n, ", k.name, ".m_first_free);");
	o("\t", k.name, ".m_size = n;");
	o("\treturn true;");
	o("}");
	o();
}

void emit_create(model const& m, out_text& o, kind const& k) {
	(void)m;
	std::string const id = id_of(k.name);
	bool const fatal_when_full = k.flags.fatal_when_full;
	auto take_row = [&](std::string const& indent) {
		if(k.row_kind == rows::free_list) {
			o(indent, id, " const id = free_list_take(", k.name, "._index.rows(), ", k.name, ".m_first_free, ", k.name, ".m_size);");
			o(indent, "if(!id)");
			if(fatal_when_full)
				o(indent, "\tfatal_error(\"Fatal assert\", \"", k.name, ": no room left for another row\");");
			else
				o(indent, "\treturn ", id, "();"); // a full table links nothing into the null row
		} else {
			o(indent, "if(", k.name, ".m_size >= ", std::to_string(k.capacity), ")");
			if(fatal_when_full)
				o(indent, "\tfatal_error(\"Fatal assert\", \"", k.name, ": no room left for another row\");");
			else
				o(indent, "\treturn ", id, "();");
			o(indent, id, " const id = ", id, "::from_index(int32_t(", k.name, ".m_size));");
			o(indent, "++", k.name, ".m_size;");
		}
	};
	if(!k.is_relationship) {
		o(id, " data_container::create_", k.name, "() noexcept {");
		take_row("\t");
		o("\treturn id;");
		o("}");
		o();
		return;
	}
	if(!k.pair.present) {
		std::string args;
		for(auto& lk : k.links)
			args += (args.empty() ? "" : ", ") + id_of(lk.target) + " " + lk.name;
		o(id, " data_container::create_", k.name, "(", args, ") noexcept {");
		take_row("\t");
		for(auto& lk : k.links)
			o("\t", k.name, "_set_", lk.name, "(id, ", lk.name, ");");
		o("\treturn id;");
		o("}");
		o();
		return;
	}
	std::string const shift = std::to_string(k.pair.shift);
	if(k.pair.ordered) {
		auto& a = k.links[0];
		auto& b = k.links[1];
		std::string const args = id_of(a.target) + " " + a.name + ", " + id_of(b.target) + " " + b.name;
		std::string const key = "(uint32_t(" + k.pair.high + ".value) << " + shift + ") | uint32_t(" + k.pair.low + ".value)";
		o(id, " data_container::find_", k.name, "(", args, ") const noexcept {");
		o("\treturn ", k.name, ".pair_map.find(", key, ");");
		o("}");
		o();
		o(id, " data_container::create_", k.name, "(", args, ") noexcept {");
		o("\tuint32_t const key = ", key, ";");
		o("\tif(", id, " const old = ", k.name, ".pair_map.find(key))");
		o("\t\tdelete_", k.name, "(old);");
		take_row("\t");
		o("\t", k.name, ".pair_map.assign(key, id);");
		o("\t", k.name, "_set_", a.name, "(id, ", a.name, ");");
		o("\t", k.name, "_set_", b.name, "(id, ", b.name, ");");
		o("\treturn id;");
		o("}");
		o();
		if(k.flags.create_if_absent) {
			o(id, " data_container::create_", k.name, "_if_absent(", args, ") noexcept {");
			o("\tif(!", a.name, " || !", b.name, ")");
			o("\t\treturn ", id, "();");
			o("\tuint32_t const key = ", key, ";");
			o("\tif(", k.name, ".pair_map.contains(key))");
			o("\t\treturn ", id, "();");
			take_row("\t");
			o("\t", k.name, "_set_", a.name, "(id, ", a.name, ");");
			o("\t", k.name, "_set_", b.name, "(id, ", b.name, ");");
			o("\t", k.name, ".pair_map.assign(key, id);");
			o("\treturn id;");
			o("}");
			o();
		}
	} else {
		auto& l = k.links[0];
		std::string const tid = id_of(l.target);
		std::string const key = "(uint32_t(hi.value) << " + shift + ") | uint32_t(lo.value)";
		o(id, " data_container::find_", k.name, "(", tid, " a, ", tid, " b) const noexcept {");
		o("\t", tid, " const lo = a < b ? a : b;");
		o("\t", tid, " const hi = a < b ? b : a;");
		o("\treturn ", k.name, ".pair_map.find(", key, ");");
		o("}");
		o();
		o(id, " data_container::create_", k.name, "(", tid, " a, ", tid, " b) noexcept {");
		o("\t", tid, " const lo = a < b ? a : b;");
		o("\t", tid, " const hi = a < b ? b : a;");
		o("\tuint32_t const key = ", key, ";");
		o("\tif(", id, " const old = ", k.name, ".pair_map.find(key))");
		o("\t\tdelete_", k.name, "(old);");
		take_row("\t");
		o("\t", k.name, ".pair_map.assign(key, id);");
		o("\t", k.name, "_set_", l.name, "(id, 0, lo);");
		o("\t", k.name, "_set_", l.name, "(id, 1, hi);");
		o("\treturn id;");
		o("}");
		o();
		o("void data_container::", k.name, "_replace_", singular(l.name), "(", id, " row, int slot, ", tid, " target) noexcept {");
		o("\tif(!target) {");
		o("\t\tdelete_", k.name, "(row);");
		o("\t\treturn;");
		o("\t}");
		o("\t", k.name, "_erase_key(row);");
		o("\t", k.name, "_set_", l.name, "(row, slot, target);");
		o("\tauto& ends = ", link_column(k, l), "[row];");
		o("\tif(ends[1] < ends[0])");
		o("\t\tstd::swap(ends[0], ends[1]);");
		o("\tuint32_t const key = ", k.name, "_key_of(row);");
		o("\tif(", id, " const other = ", k.name, ".pair_map.find(key); other && other != row) {");
		o("\t\t// Deleting the other row moves the last row into its place; that may be this row.");
		o("\t\tbool const row_is_last = row.value == ", k.name, ".m_size;");
		o("\t\tdelete_", k.name, "(other);");
		o("\t\tif(row_is_last)");
		o("\t\t\trow = other;");
		o("\t}");
		o("\t", k.name, ".pair_map.assign(key, row);");
		o("}");
		o();
	}
	o("uint32_t data_container::", k.name, "_key_of(", id, " row) const noexcept {");
	o("\treturn ", key_expr(k, "row"), ";");
	o("}");
	o();
	o("void data_container::", k.name, "_erase_key(", id, " row) noexcept {");
	o("\t(void)", k.name, ".pair_map.erase_if_names(", k.name, "_key_of(row), row);");
	o("}");
	o();
}

void emit_pop_back(out_text& o, kind const& k) {
	o("void data_container::pop_back_", k.name, "() noexcept {");
	o("\tif(", k.name, ".m_size == 0)");
	o("\t\treturn;");
	o("\t", k.name, "_zero_row(", k.name, ".m_size - 1);");
	o("\t--", k.name, ".m_size;");
	o("}");
	o();
}

void emit_constructor(model const& m, out_text& o) {
	o("data_container::data_container() noexcept {");
	for(auto& k : m.t.kinds) {
		if(k.row_kind == rows::free_list)
			o("\tfree_list_build(", k.name, "._index.rows(), ", std::to_string(k.capacity), ", ", k.name, ".m_first_free);");
	}
	o("}");
	o();
	o("data_container::~data_container() = default;");
	o();
}

// Creation on a keyed relationship: the key row is linked, the key object grown to the key when
// needed. Every refusal comes before the key object is grown, so a refused call changes nothing.
void emit_keyed_create(out_text& o, kind const& k) {
	auto& lk = k.links[0];
	std::string const rid = id_of(k.name);
	std::string const key = id_of(k.key_object) + " key", target = id_of(lk.target) + " target";
	if(k.flags.try_create) {
		std::string const args = k.flags.target_first ? target + ", " + key : key + ", " + target;
		o(rid, " data_container::try_create_", k.name, "(", args, ") noexcept {");
		o("\tif(!key || !target)");
		o("\t\treturn ", rid, "();");
		if(lk.one_to_one) {
			o("\tif(", lk.target, ".", rev_name(k, lk), "[target])");
			o("\t\treturn ", rid, "();");
		}
		o("\tif(uint32_t(key.index()) < ", k.key_object, ".m_size) {");
		o("\t\tif(", k.name, ".", lk.name, "[key])");
		o("\t\t\treturn ", rid, "();");
		o("\t} else if(!", k.key_object, "_resize(uint32_t(key.value))) {");
		o("\t\treturn ", rid, "();");
		o("\t}");
		o("\t", k.name, "_set_", lk.name, "(key, target);");
		o("\treturn key;");
		o("}");
		o();
	}
	if(k.flags.force_create) {
		o(rid, " data_container::force_create_", k.name, "(", target, ", ", key, ") noexcept {");
		// A null key would shrink the key object to nothing and write the null row's link.
		o("\tif(!key)");
		o("\t\treturn ", rid, "();");
		o("\tif(uint32_t(key.index()) >= ", k.key_object, ".m_size && !", k.key_object, "_resize(uint32_t(key.value)))");
		o("\t\treturn ", rid, "();");
		o("\t", k.name, "_set_", lk.name, "(key, target);");
		o("\treturn key;");
		o("}");
		o();
	}
}

// Rebuilds everything derived from the link columns in bulk: count, size each list once, fill.
void emit_rebuild_links(model const& m, out_text& o, kind const& k) {
	auto& sk = m.sized_by(k);
	std::string const id = id_of(k.name);
	o("bool data_container::", k.name, "_rebuild_links() noexcept {");
	o("\tuint32_t const rows = ", sk.name, ".m_size;");
	bool const lists = std::any_of(k.links.begin(), k.links.end(), [](link const& lk) { return !lk.one_to_one; });
	if(lists)
		o("\tbool ok = true;");
	for(auto& lk : k.links) {
		std::string const cap = std::to_string(m.get(lk.target).capacity);
		if(lk.one_to_one)
			o("\tdetail::rebuild_reverse_column<", id, ">(", reverse_column(k, lk), ", ", cap, ", ", link_column(k, lk), ", rows);");
		else
			o("\tok = detail::rebuild_index_lists<", id, ">(", reverse_column(k, lk), ", ", cap, ", ", link_column(k, lk), ".rows(), rows) && ok;");
	}
	if(lists) {
		o("\tif(!ok) {");
		for(auto& lk : k.links)
			o("\t\t", link_column(k, lk), ".zero_rows(0, rows);");
		for(auto& lk : k.links) {
			std::string const cap = std::to_string(m.get(lk.target).capacity);
			o("\t\t", reverse_column(k, lk), lk.one_to_one ? ".zero_rows(0, " : ".release_rows(0, ", cap, ");");
		}
		o("\t}");
	}
	if(k.pair.present) {
		o("\t", k.name, ".pair_map.clear();");
		o("\tfor(uint32_t i = 0; i < rows; ++i) {");
		o("\t\t", id, " const row = ", id, "::from_index(int32_t(i));");
		o("\t\t", k.name, ".pair_map.assign(", k.name, "_key_of(row), row);");
		o("\t}");
	}
	o("\treturn ", lists ? "ok" : "true", ";");
	o("}");
	o();
}

} // namespace

std::vector<std::string> emit_operations(model const& m, size_t parts) {
	std::vector<std::string> files;
	size_t const n = m.t.kinds.size();
	for(size_t f = 0; f < parts; ++f) {
		out_text o;
		o("// Generated from core/schema by container_gen: container operations, part ", std::to_string(f + 1), ".");
		o("#include \"core/data_container.hpp\"");
		o("#include \"core/data_container_support.hpp\"");
		o();
		o("#include <utility>");
		o();
		o("namespace dcon {");
		o();
		if(f == 0)
			emit_constructor(m, o);
		for(size_t i = f * n / parts; i < (f + 1) * n / parts; ++i) {
			auto& k = m.t.kinds[i];
			emit_setters(m, o, k);
			if(!k.links.empty())
				emit_rebuild_links(m, o, k);
			if(k.row_kind == rows::keyed) {
				emit_keyed_create(o, k);
				continue;
			}
			emit_zero_row(m, o, k);
			emit_resize(m, o, k);
			emit_create(m, o, k);
			if(model::has_delete(k)) {
				emit_cascade(m, o, k);
				emit_delete(m, o, k);
			}
			if(k.row_kind == rows::move_last)
				emit_move_last(m, o, k);
			if(k.flags.deferred_delete)
				emit_deferred_delete(m, o, k);
			if(k.flags.pop_back)
				emit_pop_back(o, k);
		}
		o("} // namespace dcon");
		files.push_back(std::move(o.s));
	}
	return files;
}

} // namespace container_gen
