// Emits the record catalogue of dcon::data_container: kinds and records in stream order with
// their accessors, checked against the stream bit table.
#include "emit.hpp"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace stream_gen {

namespace {

char const* const arithmetic_names[] = { "int8_t", "uint8_t", "int16_t", "uint16_t", "int32_t", "uint32_t", "int64_t",
	"uint64_t", "float", "double" };
char const* const number_enumerators[] = { "i8", "u8", "i16", "u16", "i32", "u32", "i64", "u64", "f32", "f64" };

std::string number_of(std::string const& type) {
	for(int i = 0; i < 10; ++i) {
		if(type == arithmetic_names[i])
			return std::string("number_type::") + number_enumerators[i];
	}
	return "number_type::none";
}

// A relationship's take_links: `to` just copied its link columns from `from`, which rebuilt what
// derives from them as it read them. Reverse columns are copied, index lists change hands (both
// bounds become the larger one, which only makes a reset visit more rows) and so do their storages'
// free blocks: `to` emptied its lists before taking these, and `from` builds the next read's lists
// from those blocks instead of new ones. The pair map is swapped; then `from`'s links are emptied,
// so that it stays consistent.
std::string take_links(schema::kind const& k) {
	std::string b = "[](void* t, void* f) {\n\t\t\tauto& to = C(t);\n\t\t\tauto& from = C(f);\n";
	for(auto& l : k.links) {
		std::string const rev = l.target + ".rev_" + k.name + "_" + l.name;
		b += "\t\t\t{\n\t\t\t\tauto& a = link_cells::writable(to." + rev + ");\n";
		b += "\t\t\t\tauto& b = link_cells::writable(from." + rev + ");\n";
		if(l.one_to_one) {
			b += "\t\t\t\tstd::memcpy(a.bytes(), b.bytes(), std::remove_reference_t<decltype(a)>::total_bytes);\n";
		} else {
			b += "\t\t\t\tuint32_t const bound = a.rows_bound() > b.rows_bound() ? a.rows_bound() : b.rows_bound();\n";
			b += "\t\t\t\tswap_handles(a.handle_values_of_rows(bound) + 1, b.handle_values_of_rows(bound) + 1, bound);\n";
			b += "\t\t\t\ta.storage.exchange_free_blocks(b.storage);\n";
		}
		b += "\t\t\t}\n";
	}
	if(k.pair.present)
		b += "\t\t\tto." + k.name + ".pair_map.swap(from." + k.name + ".pair_map);\n";
	for(auto& l : k.links)
		b += "\t\t\t(void)from." + k.name + "_reset_" + l.name + "(0);\n";
	return b + "\t\t}";
}

std::string quoted(std::string const& s) {
	return "\"" + s + "\"";
}

std::string unsigned_name(uint32_t bits) {
	return bits == 8 ? "uint8_t" : bits == 16 ? "uint16_t" : "uint32_t";
}

struct context {
	schema::table const& t;
	std::map<std::pair<std::string, std::string>, bit_row const*> bits;
	std::map<std::string, uint32_t> caps;
	std::vector<std::string> order; // kinds in stream order
	std::map<std::string, int> index_of;
	std::vector<std::string> counted; // counted array keys, in first-use order
	std::vector<std::string>& errors;

	bit_row const* bit(std::string const& kind, std::string const& property) {
		auto it = bits.find({ kind, property });
		if(it == bits.end()) {
			errors.push_back("no bit for " + kind + "." + property);
			return nullptr;
		}
		return it->second;
	}
	uint32_t width_of(std::string const& type) {
		if(auto ti = t.find_type(type))
			return ti->bytes;
		if(auto k = schema::kind_of_id_type(t, type))
			return k->id_bits / 8;
		errors.push_back("no width for type " + type);
		return 0;
	}
	int counted_index(std::string const& key) {
		for(size_t i = 0; i < counted.size(); ++i) {
			if(counted[i] == key)
				return int(i);
		}
		counted.push_back(key);
		if(!caps.count(key))
			errors.push_back("no largest width for array key " + key);
		return int(counted.size() - 1);
	}
};

// Checks that a property's kept-in class agrees with the masks of its bit.
void check_masks(context& x, std::string const& where, schema::kept_in kept, bit_row const& b) {
	bool ok = true;
	switch(kept) {
	case schema::kept_in::scenario: ok = b.scenario && !b.save && !b.unsaved; break;
	case schema::kept_in::save: ok = b.save && !b.scenario; break;
	case schema::kept_in::derived: ok = b.unsaved && !b.save && !b.scenario; break;
	case schema::kept_in::not_stored: ok = !b.unsaved && !b.save && !b.scenario; break;
	}
	if(!ok)
		x.errors.push_back(where + ": masks of bit " + std::to_string(b.bit) + " disagree with the schema");
}

std::string row_id(std::string const& kind) {
	return "dcon::" + kind + "_id";
}

// One record entry as a designated initialiser.
struct record_text {
	std::ostringstream s;
	void field(char const* name, std::string const& value) { s << "\t\t." << name << " = " << value << ",\n"; }
};

void emit_property(context& x, std::ostream& out, schema::kind const& k, schema::property const& p, int kind_index) {
	auto b = x.bit(k.name, p.name);
	if(!b)
		return;
	check_masks(x, k.name + "." + p.name, p.kept, *b);
	std::string const member = "C(c)." + k.name + "." + p.name;
	record_text r;
	r.field("bit", std::to_string(b->bit));
	r.field("kind", std::to_string(kind_index));
	std::string type = p.type;
	bool const slot = p.name == "_index";
	switch(p.form) {
	case schema::shape::scalar: {
		uint32_t w = x.width_of(type);
		if(slot) {
			type = unsigned_name(k.id_bits);
			r.field("what", "record_kind::slot");
			r.field("number", "number_type::none");
		} else {
			r.field("what", "record_kind::column");
			r.field("number", number_of(type));
		}
		r.field("width", std::to_string(w));
		r.field("never_read", b->handle ? "true" : "false");
		r.field("property", quoted(p.name));
		r.field("type_name", quoted(type));
		r.field("cells", "[](void* c) -> void* { return " + member + ".rows(); }");
		break;
	}
	case schema::shape::bit:
		r.field("what", "record_kind::bits");
		r.field("width", "0");
		r.field("never_read", b->handle ? "true" : "false");
		r.field("property", quoted(p.name));
		r.field("type_name", quoted("bitfield"));
		r.field("cells", "[](void* c) -> void* { return " + member + ".bits(); }");
		break;
	case schema::shape::array:
	case schema::shape::bit_array: {
		bool const bits = p.form == schema::shape::bit_array;
		std::string const element = bits ? "bitfield" : type;
		r.field("what", bits ? "record_kind::bit_array" : "record_kind::array");
		r.field("number", bits ? "number_type::none" : number_of(element));
		r.field("width", bits ? "0" : std::to_string(x.width_of(element)));
		r.field("never_read", b->handle ? "true" : "false");
		r.field("property", quoted(p.name));
		r.field("type_name", quoted("$array"));
		r.field("element_name", quoted(element));
		if(auto kk = x.t.find_kind(p.key); kk && x.index_of.count(p.key)) {
			r.field("key", "key_source::kind_rows");
			r.field("key_kind", std::to_string(x.index_of[p.key]));
		} else if(p.key_count > 0) {
			r.field("key", "key_source::fixed");
			r.field("key_count", std::to_string(p.key_count));
		} else {
			int ci = x.counted_index(p.key);
			r.field("key", "key_source::counted");
			r.field("key_count", std::to_string(x.caps[p.key]));
			r.field("counted_key", std::to_string(ci));
		}
		r.field("array_width", "[](void const* c) -> uint32_t { return CC(c)." + k.name + "." + p.name + ".key_count(); }");
		r.field("set_array_width", "[](void* c, uint32_t w) { " + member + ".set_key_count(w); }");
		if(bits)
			r.field("array_cells", "[](void* c, uint32_t col) -> void* { return " + member + ".bits(col + 1); }");
		else
			r.field("array_cells", "[](void* c, uint32_t col) -> void* { return " + member + ".values(col + 1) + 1; }");
		r.field("swap_arrays", "[](void* a, void* b) { C(a)." + k.name + "." + p.name + ".swap(C(b)." + k.name + "." + p.name + "); }");
		break;
	}
	case schema::shape::list:
		r.field("what", "record_kind::pooled");
		r.field("number", number_of(type));
		r.field("width", std::to_string(x.width_of(type)));
		r.field("never_read", b->handle ? "true" : "false");
		r.field("property", quoted(p.name));
		r.field("type_name", quoted("stable_mk_2_tag"));
		r.field("element_name", quoted(type));
		r.field("handles", "[](void* c) -> dcon::stable_vector_handle* { return " + member + ".handle_values() + 1; }");
		r.field("pool", "[](void* c) -> dcon::stable_storage* { return &" + member + ".storage; }");
		break;
	}
	out << "\t{\n" << r.s.str() << "\t},\n";
}

void emit_link(context& x, std::ostream& out, schema::kind const& k, schema::link const& l, int kind_index) {
	auto b = x.bit(k.name, l.name);
	if(!b)
		return;
	std::string const member = "C(c)." + k.name + "." + l.name;
	std::string const target = row_id(l.target);
	record_text r;
	r.field("bit", std::to_string(b->bit));
	r.field("kind", std::to_string(kind_index));
	r.field("what", l.two_slot ? "record_kind::pair" : "record_kind::link");
	r.field("number", "number_type::none");
	r.field("width", std::to_string(l.bits / 8));
	r.field("never_read", "false");
	r.field("property", quoted(l.name));
	r.field("type_name", quoted(l.two_slot ? "std::array<" + unsigned_name(l.bits) + ",2>" : unsigned_name(l.bits)));
	r.field("target_kind", std::to_string(x.index_of[l.target]));
	r.field("cells", "[](void* c) -> void* { return link_cells::rows(" + member + "); }");
	std::string const row = row_id(k.name) + "(" + row_id(k.name) + "::value_base_t(row + 1))";
	std::string const to = target + "(" + target + "::value_base_t(t))";
	if(l.two_slot)
		r.field("set_pair_end", "[](void* c, uint32_t row, uint32_t end, uint32_t t) { C(c)." + k.name + "_set_" + l.name + "(" + row + ", int(end), " + to + "); }");
	else
		r.field("set_link", "[](void* c, uint32_t row, uint32_t t) { C(c)." + k.name + "_set_" + l.name + "(" + row + ", " + to + "); }");
	out << "\t{\n" << r.s.str() << "\t},\n";
}

void emit_size_record(context& x, std::ostream& out, schema::kind const& k, int kind_index, char const* what) {
	auto b = x.bit(k.name, "$size");
	bool const end = std::string(what) == "index_end";
	record_text r;
	r.field("bit", end ? "no_bit" : std::to_string(b ? b->bit : 0));
	r.field("kind", std::to_string(kind_index));
	r.field("what", std::string("record_kind::") + what);
	r.field("number", "number_type::none");
	r.field("width", end ? "0" : "4");
	r.field("never_read", "false");
	r.field("property", quoted(end ? "$index_end" : "$size"));
	r.field("type_name", quoted(end ? "$" : "uint32_t"));
	out << "\t{\n" << r.s.str() << "\t},\n";
}

} // namespace

bool emit_catalogue(schema::table const& t, std::vector<bit_row> const& rows, std::map<std::string, uint32_t> const& caps,
	std::string const& path, std::vector<std::string>& errors) {
	context x{ t, {}, caps, {}, {}, {}, errors };
	for(auto& r : rows)
		x.bits[{ r.object, r.property }] = &r;
	for(auto& k : t.kinds) {
		if(!k.is_relationship)
			x.order.push_back(k.name);
	}
	for(auto& k : t.kinds) {
		if(k.is_relationship)
			x.order.push_back(k.name);
	}
	for(size_t i = 0; i < x.order.size(); ++i)
		x.index_of[x.order[i]] = int(i);

	std::ostringstream records;
	std::ostringstream kinds;
	uint32_t record_count = 0;
	auto count_records = [&](std::ostringstream const& s) {
		uint32_t n = 0;
		std::string text = s.str();
		for(size_t p = 0; (p = text.find("\t{\n", p)) != std::string::npos; ++p)
			++n;
		return n;
	};
	std::set<std::pair<std::string, std::string>> covered;
	for(size_t i = 0; i < x.order.size(); ++i) {
		auto& k = *t.find_kind(x.order[i]);
		int const ki = int(i);
		uint32_t const first = record_count;
		std::ostringstream block;
		emit_size_record(x, block, k, ki, "size");
		covered.insert({ k.name, "$size" });
		if(k.is_relationship) {
			for(auto& l : k.links) {
				emit_link(x, block, k, l, ki);
				covered.insert({ k.name, l.name });
			}
			emit_size_record(x, block, k, ki, "index_end");
		}
		for(auto& p : k.properties) {
			emit_property(x, block, k, p, ki);
			covered.insert({ k.name, p.name });
		}
		uint32_t const n = count_records(block);
		record_count += n;
		records << block.str();

		auto sb = x.bit(k.name, "$size");
		if(sb) {
			std::set<std::string> masks(k.size_masks.begin(), k.size_masks.end());
			if(masks.count("scenario") != sb->scenario || masks.count("save") != sb->save || masks.count("unsaved") != sb->unsaved)
				errors.push_back(k.name + ": masks of \"$size\" disagree with the schema");
		}
		bool const keyed = k.row_kind == schema::rows::keyed;
		std::string const size_expr = "CC(c)." + k.name + "_size()";
		std::string resize;
		if(keyed) {
			resize = "[](void* c, uint32_t n) { return true";
			for(auto& l : k.links)
				resize += " && C(c)." + k.name + "_reset_" + l.name + "(n)";
			resize += "; }";
		} else {
			resize = "[](void* c, uint32_t n) { return C(c)." + k.name + "_resize(n); }";
		}
		std::string const rebuild = k.links.empty() ? std::string("nullptr")
			: "[](void* c) { return C(c)." + k.name + "_rebuild_links(); }";
		std::string const take = k.links.empty() ? std::string("nullptr") : take_links(k);
		kinds << "\t{\n\t\t.name = " << quoted(k.name) << ",\n\t\t.capacity = " << k.capacity
			  << ",\n\t\t.relationship = " << (k.is_relationship ? "true" : "false")
			  << ",\n\t\t.key_kind = " << (keyed ? std::to_string(x.index_of[k.key_object]) : "no_kind")
			  << ",\n\t\t.id_bytes = " << k.id_bits / 8 << ",\n\t\t.size_bit = " << (sb ? sb->bit : 0)
			  << ",\n\t\t.first_record = " << first << ",\n\t\t.record_count = " << n
			  << ",\n\t\t.size = [](void const* c) -> uint32_t { return " << size_expr << "; }"
			  << ",\n\t\t.resize = " << resize << ",\n\t\t.rebuild_links = " << rebuild << ",\n\t\t.take_links = " << take
			  << ",\n\t\t.free_head = "
			  << (k.row_kind == schema::rows::free_list ? "[](void* c) -> void* { return &C(c)." + k.name + ".m_first_free; }"
														: std::string("nullptr"))
			  << ",\n\t},\n";
	}
	for(auto& r : rows) {
		if(r.property != "$key" && !covered.count({ r.object, r.property }))
			errors.push_back("bit " + std::to_string(r.bit) + " (" + r.object + "." + r.property + ") names no schema record");
	}
	if(!errors.empty())
		return false;

	std::ofstream out(path);
	if(!out)
		return false;
	out << "// Generated by stream_gen from core/schema and serialization/stream_bits.txt; do not edit.\n"
		   "#include \"core/data_container.hpp\"\n#include \"serialization/container_stream.hpp\"\n\n"
		   "#include <cstring>\n#include <type_traits>\n#include <utility>\n\n"
		   "namespace dcon::stream {\n\n"
		   "// The reader fills link columns in bulk; the container then rebuilds what derives from them.\n"
		   "struct link_cells {\n"
		   "\ttemplate<typename inner_type>\n"
		   "\tstatic void* rows(owned_by_container<inner_type>& column) noexcept {\n"
		   "\t\treturn column.writable().rows();\n\t}\n"
		   "\ttemplate<typename inner_type>\n"
		   "\tstatic inner_type& writable(owned_by_container<inner_type>& column) noexcept {\n"
		   "\t\treturn column.writable();\n\t}\n};\n\n"
		   "} // namespace dcon::stream\n\n"
		   "namespace dcon {\n\nnamespace {\n\nusing namespace dcon::stream;\n\n"
		   "data_container& C(void* c) { return *static_cast<data_container*>(c); }\n"
		   "data_container const& CC(void const* c) { return *static_cast<data_container const*>(c); }\n\n"
		   "void swap_handles(stable_vector_handle* a, stable_vector_handle* b, uint32_t rows) noexcept {\n"
		   "\tfor(uint32_t i = 0; i < rows; ++i)\n\t\tstd::swap(a[i], b[i]);\n}\n\n"
		   "constexpr kind_entry kinds[] = {\n"
		<< kinds.str() << "};\n\nconstexpr record_entry records[] = {\n"
		<< records.str() << "};\n\nconstexpr char const* counted_keys[] = {";
	for(auto& k : x.counted)
		out << " " << quoted(k) << ",";
	if(x.counted.empty())
		out << " nullptr";
	out << " };\n\n} // namespace\n\n"
		   "stream::catalogue const& container_catalogue() {\n"
		   "\tstatic constexpr stream::catalogue cat{ kinds, "
		<< x.order.size() << ", records, " << record_count << ", counted_keys, " << x.counted.size()
		<< " };\n\treturn cat;\n}\n\n} // namespace dcon\n";
	return bool(out);
}

} // namespace stream_gen
