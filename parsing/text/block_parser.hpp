// The one frame every block parser of the text format runs on: a table of keys per block, matched
// by length and then bytes OR-ed with 0x20, handlers per key, and the shared token loop.
//
// A block is a constexpr table; the loop is compiled once (block_parser.cpp), each key adds only a
// tiny typed thunk, instantiated for the block's result record and context. Declaring a block:
//
//	struct bookmark { sys::year_month_day date; colour look; uint8_t flags; dcon::texture_id picture; bookmark_list l; };
//	struct my_context { std::unordered_map<std::string, dcon::texture_id> textures; ... };
//
//	// A handler takes the record first, then only what it uses, in one of these forms:
//	//   (record&, value)                                      (record&, value, context&)
//	//   (record&, value, error_handler&, int32_t line)        (record&, value, error_handler&, int32_t line, context&)
//	//   (record&, association_type, value, error_handler&, int32_t line, context&)   (value keys only)
//	// The record may be a base class of the block's result. Value keys and free values pass the value
//	// read by the reader that the value's type picks (std::string_view text, bool, float, int32_t,
//	// uint32_t, narrower integers, sys::year_month_day, association_type) or by a named reader; group
//	// keys pass the sub-parser's result. line is the key's line (a free value's own). Member
//	// functions of the result work too.
//	void set_owner(bookmark& b, uint32_t tag, my_context& ctx);
//	bookmark_list parse_list(parsers::token_generator&, parsers::error_handler&, my_context&);
//	void add_list(bookmark& b, bookmark_list&& l);
//	constexpr auto unknown_picture = parsers::make_report("unknown picture ", parsers::report::name, " on line ",
//		parsers::report::line, " of file ", parsers::report::file, "\n");
//
//	inline constexpr auto bookmark_block = parsers::make_block<bookmark, my_context>(
//		parsers::value<&set_owner, &parsers::parse_tag>("owner"), // reader named, else taken from the value's type
//		parsers::field<&bookmark::date>("date"),           // read and stored into a field
//		parsers::field<parsers::at<&bookmark::look, &colour::red>>("red"), // into a nested member
//		parsers::value_at<&bookmark::look, &set_colour>("colour"), // handler given a member as its record
//		parsers::flag<&bookmark::flags, uint8_t(0x04)>("hidden"), // yes sets the bit, no leaves it
//		parsers::lookup<&my_context::textures, &bookmark::picture, &unknown_picture>("picture"),
//		                                                   // id found by name in a context map, else one report
//		parsers::column<&sizes_of, &sizes::width>("width"), // into column width of rows sizes_of(ctx), row ctx.id
//		parsers::column_flag<&sizes_of, &sizes::bits, 0x2>("wide"), // yes sets the bit in that row's column
//		parsers::column_lookup<&sizes_of, &sizes::icon, &icons_of, &unknown_icon>("icon"), // id by name into the column
//		parsers::group_column<&parse_key, &sizes_of, &sizes::limit>("limit"), // sub-parser result into the column
//		parsers::ignore_value("desc"),                     // accepted, value dropped unread
//		parsers::ignore_group("camera"),                   // accepted, group skipped unread
//		parsers::group<&parse_list, &add_list>("list"),    // sub-parser, its result to a handler
//		parsers::group_field<&parse_list, &bookmark::l>("l2"), // sub-parser result into a field
//		parsers::group<&parse_list>("skip"),              // sub-parser, result dropped
//		parsers::group_reader<&read_raw>("raw"),           // (record, gen, errors, line[, ctx]) reads through "}"
//		parsers::free_value<&add_word>(),                  // a handler form above, given the bare value
//		parsers::free_group<&parse_list, &add_list>(),     // or free_group_reader<&fn>()
//		parsers::any_value<&other_key>(),                  // (record, key, relation, value, errors, line[, ctx])
//		                                                   // or a maker of rows: (key, value, errors, line, ctx)
//		parsers::any_group<&other_group>(),                // (record, key, gen, errors, line[, ctx]) reads through "}"
//		                                                   // or a maker of rows: (key, gen, errors, line, ctx)
//		parsers::finish<&done>());                         // (record) or (record, ctx), once after the last key
//
//	bookmark parse_bookmark(parsers::token_generator& gen, parsers::error_handler& err, my_context& ctx) {
//		return parsers::parse_block(bookmark_block, gen, err, ctx); // called after the group's "{"
//	}
//	// A whole file: parsers::parse_file(file_block, gen, err, ctx).
//
// Keywords are written in lower case. A keyword given twice in one table is a compile error, and so
// is a handler whose signature is none of the forms above or whose record or context is not the
// block's. Fields and flags narrower than their reader's result keep the low bits; a lookup into a
// field of another type than the map's id stores the id's value. A block without a result record
// uses parsers::no_result as its result type; its handlers, fields and flags then work on the
// context as their record. Entries can be shared between tables by keeping them in a constexpr
// tuple and expanding it with std::apply.
// Unknown keys, free values and free groups are reported and skipped. A group nested deeper than
// max_nesting_depth is reported and skipped whole: its parse returns the default result and runs
// no finishing step. A "}" closing nothing at the top of a file ends parse_file with a warning.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/text/values.hpp"
#include "platform/ascii.hpp"

namespace parsers {

// Groups nested deeper than this are reported and skipped whole instead of recursing further.
inline constexpr int32_t max_nesting_depth = 256;

// Result type of a block that only carries handlers.
struct no_result { };

using text::ascii_lower;
using text::equals_ascii_ci;
using text::equals_lower_ci;

// Literal tests for handlers: only A-Z fold; the literal is written in lower case.
template<size_t N>
constexpr bool is_fixed_token_ci(char const* start, char const* end, char const* literal) noexcept {
	if(end - start != std::ptrdiff_t(N))
		return false;
	for(size_t i = 0; i < N; ++i) {
		if(ascii_lower(start[i]) != literal[i])
			return false;
	}
	return true;
}
template<size_t N>
constexpr bool has_fixed_prefix_ci(char const* start, char const* end, char const* literal) noexcept {
	if(end - start < std::ptrdiff_t(N))
		return false;
	for(size_t i = 0; i < N; ++i) {
		if(ascii_lower(start[i]) != literal[i])
			return false;
	}
	return true;
}
// The same tests on a view, the length taken from the literal.
template<size_t M>
constexpr bool is_fixed_token_ci(std::string_view text, char const (&literal)[M]) noexcept {
	return is_fixed_token_ci<M - 1>(text.data(), text.data() + text.size(), literal);
}
template<size_t M>
constexpr bool has_fixed_prefix_ci(std::string_view text, char const (&literal)[M]) noexcept {
	return has_fixed_prefix_ci<M - 1>(text.data(), text.data() + text.size(), literal);
}

namespace detail {

static_assert(std::endian::native == std::endian::little, "keyword words are packed little-endian");

inline constexpr uint64_t fold_all = 0x2020202020202020ull;

constexpr uint64_t fold_mask(size_t n) noexcept {
	return n >= 8 ? fold_all : (fold_all & ((uint64_t(1) << (n * 8)) - 1));
}

// The first min(8, size) bytes, little-endian, every byte OR 0x20.
constexpr uint64_t folded_head(std::string_view k) noexcept {
	uint64_t v = 0;
	size_t const n = k.size() < 8 ? k.size() : 8;
	for(size_t i = 0; i < n; ++i)
		v |= uint64_t(static_cast<unsigned char>(k[i]) | 0x20) << (i * 8);
	return v;
}

// Loads n <= 8 bytes little-endian in chunks of 8, 4, 2 and 1.
inline uint64_t load_bytes(char const* p, size_t n) noexcept {
	if(n >= 8) {
		uint64_t v;
		std::memcpy(&v, p, 8);
		return v;
	}
	uint64_t v = 0;
	size_t off = 0;
	if(n & 4) {
		uint32_t x;
		std::memcpy(&x, p, 4);
		v = x;
		off = 4;
	}
	if(n & 2) {
		uint16_t x;
		std::memcpy(&x, p + off, 2);
		v |= uint64_t(x) << (off * 8);
		off += 2;
	}
	if(n & 1)
		v |= uint64_t(static_cast<unsigned char>(p[off])) << (off * 8);
	return v;
}

using value_thunk = void (*)(void* r, association_type, token_and_type const& value, error_handler&, int32_t key_line, void* ctx);
using group_thunk = void (*)(void* r, token_generator&, error_handler&, int32_t key_line, void* ctx);
using any_value_thunk = void (*)(void* r, std::string_view key, association_type, token_and_type const& value, error_handler&,
	int32_t key_line, void* ctx);
using any_group_thunk = void (*)(void* r, std::string_view key, token_generator&, error_handler&, int32_t key_line, void* ctx);
using free_value_thunk = void (*)(void* r, token_and_type const& value, error_handler&, void* ctx);
using free_group_thunk = void (*)(void* r, token_generator&, error_handler&, int32_t brace_line, void* ctx);
using finish_thunk = void (*)(void* r, void* ctx);

template<typename thunk>
struct keyed_entry {
	uint64_t head = 0;          // folded first 8 bytes
	char const* text = nullptr; // the keyword, lower case
	uint32_t length = 0;
	thunk call = nullptr;       // null: accepted, value dropped unread or group skipped
};

// A block's keyword tables are sorted by length and folded first bytes; a hash of those two finds
// the first entry that has them. Its slots hold entry index + 1 (0: empty), a power of two at least
// twice as many as the entries, so that a probe meets an empty slot soon.
constexpr size_t key_slot_count(size_t entries) noexcept {
	size_t n = 1;
	while(n < 2 * entries)
		n *= 2;
	return n;
}
constexpr size_t key_slot(uint32_t length, uint64_t head) noexcept {
	return size_t(((head + length) * 0x9E3779B97F4A7C15ull) >> 32);
}

// What the shared loop needs of a block, with the types erased.
struct block_view {
	keyed_entry<value_thunk> const* values = nullptr;
	uint32_t value_count = 0;
	uint16_t const* value_slots = nullptr;
	uint32_t value_slot_mask = 0;
	keyed_entry<group_thunk> const* groups = nullptr;
	uint32_t group_count = 0;
	uint16_t const* group_slots = nullptr;
	uint32_t group_slot_mask = 0;
	any_value_thunk any_value = nullptr;
	any_group_thunk any_group = nullptr;
	free_value_thunk free_value = nullptr;
	free_group_thunk free_group = nullptr;
	finish_thunk finish = nullptr;
};

// The token loop. Returns false when the group was too deeply nested and skipped unread.
[[nodiscard]] bool run_block(block_view const& b, token_generator& gen, error_handler& err, void* result, void* ctx, bool top_level);

// The entry of a key in a sorted table (as make_block leaves it), matched case-insensitively, or null;
// `slots` and `slot_mask` are the table's hash (see key_slot_count). Inlined into the token loop: as a
// call, saving and restoring its registers cost about a quarter of a lookup.
template<typename thunk>
[[gnu::always_inline]] inline keyed_entry<thunk> const* find_key(keyed_entry<thunk> const* entries, uint32_t count,
	uint16_t const* slots, uint32_t slot_mask, std::string_view key) noexcept {
	uint32_t const length = uint32_t(key.size());
	uint64_t const head = load_bytes(key.data(), key.size()) | fold_mask(key.size());
	keyed_entry<thunk> const* it = nullptr;
	for(size_t s = key_slot(length, head) & slot_mask;; s = (s + 1) & slot_mask) {
		uint32_t const at = slots[s];
		if(at == 0)
			return nullptr;
		it = entries + (at - 1);
		if(it->length == length && it->head == head)
			break;
	}
	// The entries of the same length and first bytes follow one another: the rest of the bytes decide.
	for(auto const* const end = entries + count; it != end && it->length == length && it->head == head; ++it) {
		size_t i = 8;
		for(; i < length; i += 8) {
			size_t const n = length - i < 8 ? length - i : 8;
			uint64_t const m = fold_mask(n);
			if((load_bytes(key.data() + i, n) | m) != (load_bytes(it->text + i, n) | m))
				break;
		}
		if(i >= length)
			return it;
	}
	return nullptr;
}

// Signatures of handlers, as free functions or as member functions of the result record.
template<typename F>
struct fn_sig;
template<typename Ret, typename... A, bool NE>
struct fn_sig<Ret (*)(A...) noexcept(NE)> {
	using args = std::tuple<A...>;
	using ret = Ret;
};
template<typename Ret, typename Cls, typename... A, bool NE>
struct fn_sig<Ret (Cls::*)(A...) noexcept(NE)> {
	using args = std::tuple<Cls&, A...>;
	using ret = Ret;
};
template<auto fn, size_t i>
using arg_t = std::remove_cvref_t<std::tuple_element_t<i, typename fn_sig<decltype(fn)>::args>>;
template<auto fn>
inline constexpr size_t arity = std::tuple_size_v<typename fn_sig<decltype(fn)>::args>;

template<typename>
inline constexpr bool always_false = false;

// A handler's record or context parameter may be the block's own type or a base of it.
template<typename P, typename T>
inline constexpr bool accepts = std::is_same_v<P, T> || std::is_base_of_v<P, T>;

template<typename V>
constexpr auto default_reader() {
	if constexpr(std::is_same_v<V, std::string_view> || std::is_same_v<V, std::string>)
		return &parse_text;
	else if constexpr(std::is_same_v<V, bool>)
		return &parse_bool;
	else if constexpr(std::is_same_v<V, float>)
		return &parse_float;
	else if constexpr(std::is_same_v<V, int32_t> || std::is_same_v<V, int16_t> || std::is_same_v<V, int8_t>)
		return &parse_int;
	else if constexpr(std::is_same_v<V, uint32_t> || std::is_same_v<V, uint16_t> || std::is_same_v<V, uint8_t>)
		return &parse_uint;
	else if constexpr(std::is_same_v<V, sys::year_month_day>)
		return &parse_date;
	else if constexpr(std::is_same_v<V, association_type>)
		return &parse_association_type;
	else
		static_assert(always_false<V>, "no default reader for this value type: name the reader");
}

// Where a value handler takes its value: after the relation in the full form, else right after the record.
template<auto fn>
inline constexpr size_t value_position = arity<fn> == 6 ? 2 : 1;

template<auto fn, typename RR>
constexpr void check_record() {
	static_assert(accepts<arg_t<fn, 0>, RR>,
		"a handler takes a different record than its block's result (or, in a block without result, its context)");
}

// Calls a handler of one of the short forms with the arguments it asks for.
template<auto fn, typename R, typename C, typename V>
void call_handler(R& r, V&& v, error_handler& err, int32_t line, C& ctx) {
	constexpr size_t n = arity<fn>;
	static_assert(n >= 2 && n <= 5,
		"handler forms: (record&, value), (record&, value, context&), (record&, value, error_handler&, int32_t line), "
		"(record&, value, error_handler&, int32_t line, context&)");
	check_record<fn, R>();
	if constexpr(n == 2) {
		std::invoke(fn, r, std::forward<V>(v));
	} else if constexpr(n == 3) {
		static_assert(accepts<arg_t<fn, 2>, C>, "handler (record&, value, context&): the context is not the block's");
		std::invoke(fn, r, std::forward<V>(v), ctx);
	} else {
		static_assert(std::is_same_v<arg_t<fn, 2>, error_handler> && std::is_same_v<arg_t<fn, 3>, int32_t>,
			"handler (record&, value, error_handler&, int32_t line[, context&])");
		if constexpr(n == 4) {
			std::invoke(fn, r, std::forward<V>(v), err, line);
		} else {
			static_assert(accepts<arg_t<fn, 4>, C>, "a handler takes a different context than its block");
			std::invoke(fn, r, std::forward<V>(v), err, line, ctx);
		}
	}
}

// ---- projections: a member, or a path of members into nested records ----

template<typename Cls, typename M>
Cls class_of_member(M Cls::*);

template<auto first, auto... rest>
struct member_path {
	static_assert(std::is_member_object_pointer_v<decltype(first)>, "a member path is made of data member pointers");
	using record_type = decltype(class_of_member(first));
	template<typename T>
	static constexpr auto& apply(T& record) noexcept {
		if constexpr(sizeof...(rest) == 0)
			return record.*first;
		else
			return member_path<rest...>::apply(record.*first);
	}
};

template<auto p>
constexpr auto& project(auto& record) noexcept {
	if constexpr(std::is_member_object_pointer_v<decltype(p)>)
		return record.*p;
	else
		return decltype(p)::apply(record);
}
template<auto p>
constexpr auto projection_record_tag() noexcept {
	if constexpr(std::is_member_object_pointer_v<decltype(p)>)
		return std::type_identity<decltype(class_of_member(p))>{};
	else
		return std::type_identity<typename decltype(p)::record_type>{};
}
template<auto p>
using projection_record_t = typename decltype(projection_record_tag<p>())::type;
template<auto p>
using projection_t = std::remove_reference_t<decltype(project<p>(std::declval<projection_record_t<p>&>()))>;

// Stores a read value; an integer narrower than the value keeps its low bits.
template<typename T, typename V>
void store(T& target, V&& v) {
	if constexpr(std::is_integral_v<T> && std::is_integral_v<std::remove_cvref_t<V>> && !std::is_same_v<T, bool>)
		target = static_cast<T>(v);
	else
		target = std::forward<V>(v);
}

// ---- thunks: one per entry and block, with the types restored ----

// What handlers, fields and flags of a block work on: its result record, or its context when the
// block has no result record.
template<typename R, typename C>
using record_t = std::conditional_t<std::is_same_v<R, no_result>, C, R>;
template<typename R, typename C>
record_t<R, C>& record_ref(void* r, void* ctx) noexcept {
	if constexpr(std::is_same_v<R, no_result>) {
		(void)r;
		return *static_cast<C*>(ctx);
	} else {
		(void)ctx;
		return *static_cast<R*>(r);
	}
}

// The record a handler works on, or a member of it that a projection names.
template<auto target, typename RR>
auto& record_of(RR& r) noexcept {
	if constexpr(std::is_same_v<decltype(target), std::nullptr_t>) {
		return r;
	} else {
		static_assert(accepts<projection_record_t<target>, RR>, "a member of another record than the block's");
		return project<target>(r);
	}
}

template<auto target, auto fn, auto reader, typename R, typename C>
void call_value(void* r, association_type a, token_and_type const& v, error_handler& err, int32_t line, void* ctx) {
	auto& record = record_of<target>(record_ref<R, C>(r, ctx));
	C& context = *static_cast<C*>(ctx);
	if constexpr(arity<fn> == 6) {
		check_record<fn, std::remove_reference_t<decltype(record)>>();
		static_assert(std::is_same_v<arg_t<fn, 1>, association_type> && std::is_same_v<arg_t<fn, 3>, error_handler> &&
				std::is_same_v<arg_t<fn, 4>, int32_t>,
			"value handler: (record&, association_type, value, error_handler&, int32_t line, context&)");
		static_assert(accepts<arg_t<fn, 5>, C>, "a handler takes a different context than its block");
		std::invoke(fn, record, a, reader(v.content, v.line, err), err, line, context);
	} else {
		call_handler<fn>(record, reader(v.content, v.line, err), err, line, context);
	}
}

template<auto target, auto reader, typename R, typename C>
void store_value(void* r, association_type, token_and_type const& v, error_handler& err, int32_t, void* ctx) {
	store(record_of<target>(record_ref<R, C>(r, ctx)), reader(v.content, v.line, err));
}

template<auto target, auto bit, typename R, typename C>
void set_flag(void* r, association_type, token_and_type const& v, error_handler& err, int32_t, void* ctx) {
	using T = projection_t<target>;
	static_assert(std::is_integral_v<T> && std::is_integral_v<decltype(bit)>, "a flag bit is set in an integer field");
	if(parse_bool(v.content, v.line, err)) {
		auto& field = record_of<target>(record_ref<R, C>(r, ctx));
		field = static_cast<T>(field | static_cast<T>(bit));
	}
}

enum class empty_name : uint8_t {
	reported, // an empty value is looked up and reported like any unknown name
	ignored,  // an empty value changes nothing and is not reported
};

// The dictionary a lookup reads: a member of the context, or what a function of the context returns.
template<auto map, typename C>
auto const& names_of(C& ctx) {
	if constexpr(std::is_member_object_pointer_v<decltype(map)>) {
		static_assert(accepts<decltype(class_of_member(map)), C>, "a lookup in a map of another context than the block's");
		return ctx.*map;
	} else {
		static_assert(std::is_invocable_v<decltype(map), C&>, "a lookup's map function takes a different context than its block");
		return std::invoke(map, ctx);
	}
}
// The entry a dictionary holds for a name, or null: maps whose find answers a pointer, and maps
// whose find answers an iterator.
template<typename M>
inline constexpr bool finds_pointer = requires(M const& m, std::string_view n) { requires std::is_pointer_v<decltype(m.find(n))>; };
template<typename M>
auto const* find_named(M const& names, std::string_view name) {
	if constexpr(finds_pointer<M>) {
		return names.find(name);
	} else {
		auto const it = names.find(typename M::key_type(name));
		return it == names.end() ? nullptr : &it->second;
	}
}
// The id an entry stands for: the entry, or the row of an entry that carries one as `id`.
template<typename E>
auto const& named_id(E const& entry) {
	if constexpr(requires { entry.id; })
		return entry.id;
	else
		return entry;
}

template<auto map, auto target, auto report, empty_name empty, typename R, typename C>
void lookup_value(void* r, association_type, token_and_type const& v, error_handler& err, int32_t line, void* ctx) {
	if(empty == empty_name::ignored && v.content.empty())
		return;
	auto const* found = find_named(names_of<map>(*static_cast<C*>(ctx)), v.content);
	if(!found) {
		err.error(*report, v.content, line);
		return;
	}
	auto const& id = named_id(*found);
	auto& field = record_of<target>(record_ref<R, C>(r, ctx));
	if constexpr(std::is_assignable_v<decltype(field), decltype(id)>)
		field = id;
	else
		field = id.value;
}

template<auto sub, typename C>
auto run_sub(token_generator& gen, error_handler& err, C& ctx) {
	static_assert(arity<sub> == 3, "sub-parser: (token_generator&, error_handler&, context&) -> result");
	static_assert(accepts<arg_t<sub, 2>, C>, "a sub-parser takes a different context than its block");
	return sub(gen, err, ctx);
}

template<auto sub, auto handler, typename R, typename C>
void call_group(void* r, token_generator& gen, error_handler& err, int32_t line, void* ctx) {
	C& context = *static_cast<C*>(ctx);
	if constexpr(std::is_same_v<decltype(handler), std::nullptr_t>) {
		(void)run_sub<sub>(gen, err, context);
		(void)r;
		(void)line;
	} else {
		auto s = run_sub<sub>(gen, err, context);
		call_handler<handler>(record_ref<R, C>(r, ctx), std::move(s), err, line, context);
	}
}

template<auto sub, auto target, typename R, typename C>
void store_group(void* r, token_generator& gen, error_handler& err, int32_t, void* ctx) {
	store(record_of<target>(record_ref<R, C>(r, ctx)), run_sub<sub>(gen, err, *static_cast<C*>(ctx)));
}

// ---- columns of the row a context names ----

// A block whose context names one row of a kind: rows(ctx) gives the kind's columns and ctx.id the
// row. A value column is indexed by the id; a bit column is written through set(id, bool).
template<auto rows, typename C>
auto& rows_of(C& ctx) {
	static_assert(std::is_invocable_v<decltype(rows), C&>, "a column's rows function takes a different context than its block");
	return std::invoke(rows, ctx);
}
template<typename Col, typename Id>
inline constexpr bool is_value_column = requires(Col& c, Id id) { c[id]; };
template<typename Col, typename Id>
inline constexpr bool is_bit_column = !is_value_column<Col, Id> && requires(Col& c, Id id) { c.set(id, true); };

template<auto rows, auto col, typename C>
auto& column_of(C& ctx) {
	auto& column = rows_of<rows>(ctx).*col;
	static_assert(is_value_column<std::remove_reference_t<decltype(column)>, decltype(ctx.id)> ||
			is_bit_column<std::remove_reference_t<decltype(column)>, decltype(ctx.id)>,
		"a column is indexed by the context's id (column[id]) or is a bit column (set(id, bool))");
	return column;
}
// What a column holds: its element type, or bool for a bit column.
template<typename Col, typename Id, bool = is_value_column<Col, Id>>
struct column_element {
	using type = bool;
};
template<typename Col, typename Id>
struct column_element<Col, Id, true> {
	using type = std::remove_cvref_t<decltype(std::declval<Col&>()[std::declval<Id>()])>;
};
template<auto rows, auto col, typename C>
using column_t = std::remove_reference_t<decltype(rows_of<rows>(std::declval<C&>()).*col)>;
template<auto rows, auto col, typename C>
using column_value_t = typename column_element<column_t<rows, col, C>, decltype(std::declval<C&>().id)>::type;

template<auto rows, auto col, typename C, typename V>
void write_column(C& ctx, V&& v) {
	auto& column = column_of<rows, col>(ctx);
	if constexpr(is_value_column<std::remove_reference_t<decltype(column)>, decltype(ctx.id)>)
		store(column[ctx.id], std::forward<V>(v));
	else
		column.set(ctx.id, bool(v));
}

// The named reader, or the default one of the column's type.
template<auto reader, typename T>
constexpr auto reader_for() {
	if constexpr(std::is_same_v<decltype(reader), std::nullptr_t>)
		return default_reader<T>();
	else
		return reader;
}

template<auto rows, auto col, auto reader, typename R, typename C>
void store_column(void*, association_type, token_and_type const& v, error_handler& err, int32_t, void* ctx) {
	C& context = *static_cast<C*>(ctx);
	constexpr auto read = reader_for<reader, column_value_t<rows, col, C>>();
	write_column<rows, col>(context, read(v.content, v.line, err));
}

template<auto rows, auto col, auto bit, auto reader, typename R, typename C>
void set_column_flag(void*, association_type, token_and_type const& v, error_handler& err, int32_t, void* ctx) {
	C& context = *static_cast<C*>(ctx);
	if(!reader(v.content, v.line, err))
		return;
	auto& column = column_of<rows, col>(context);
	if constexpr(is_value_column<std::remove_reference_t<decltype(column)>, decltype(context.id)>) {
		using T = column_value_t<rows, col, C>;
		static_assert(std::is_integral_v<T> && std::is_integral_v<decltype(bit)>, "a flag bit is set in an integer column");
		auto& field = column[context.id];
		field = static_cast<T>(field | static_cast<T>(bit));
	} else {
		static_assert(std::is_same_v<decltype(bit), bool> && bit, "a bit column's flag sets it: write true");
		column.set(context.id, true);
	}
}

template<auto sub, auto rows, auto col, typename R, typename C>
void store_group_column(void*, token_generator& gen, error_handler& err, int32_t, void* ctx) {
	C& context = *static_cast<C*>(ctx);
	write_column<rows, col>(context, run_sub<sub>(gen, err, context));
}

template<auto rows, auto col, auto map, auto report, empty_name empty, typename R, typename C>
void lookup_column(void*, association_type, token_and_type const& v, error_handler& err, int32_t line, void* ctx) {
	C& context = *static_cast<C*>(ctx);
	if(empty == empty_name::ignored && v.content.empty())
		return;
	auto const* found = find_named(names_of<map>(context), v.content);
	if(!found) {
		err.error(*report, v.content, line);
		return;
	}
	auto const& id = named_id(*found);
	if constexpr(std::is_assignable_v<column_value_t<rows, col, C>&, decltype(id)>)
		write_column<rows, col>(context, id);
	else
		write_column<rows, col>(context, id.value);
}

// Calls fn(record, leading..., error_handler&, int32_t line[, context&]): the trailing context is optional.
template<auto fn, size_t leading, typename R, typename C, typename... L>
void call_with_optional_context(void* r, void* ctx, error_handler& err, int32_t line, L&&... lead) {
	constexpr size_t n = arity<fn>;
	static_assert(n == leading + 3 || n == leading + 4, "handler: (record&, ..., error_handler&, int32_t line[, context&])");
	check_record<fn, record_t<R, C>>();
	static_assert(std::is_same_v<arg_t<fn, leading + 1>, error_handler> && std::is_same_v<arg_t<fn, leading + 2>, int32_t>,
		"handler: (record&, ..., error_handler&, int32_t line[, context&])");
	if constexpr(n == leading + 3) {
		std::invoke(fn, record_ref<R, C>(r, ctx), std::forward<L>(lead)..., err, line);
	} else {
		static_assert(accepts<arg_t<fn, leading + 3>, C>, "a handler takes a different context than its block");
		std::invoke(fn, record_ref<R, C>(r, ctx), std::forward<L>(lead)..., err, line, *static_cast<C*>(ctx));
	}
}

template<auto fn, typename R, typename C>
void call_group_reader(void* r, token_generator& gen, error_handler& err, int32_t line, void* ctx) {
	call_with_optional_context<fn, 1, R, C>(r, ctx, err, line, gen);
}

template<auto fn, auto reader, typename R, typename C>
void call_any_value(void* r, std::string_view key, association_type a, token_and_type const& v, error_handler& err, int32_t line,
	void* ctx) {
	if constexpr(std::is_same_v<arg_t<fn, 0>, std::string_view>) {
		// A maker of rows: (name, value, error_handler&, int32_t line, context&).
		static_assert(arity<fn> == 5 && std::is_same_v<arg_t<fn, 2>, error_handler> && std::is_same_v<arg_t<fn, 3>, int32_t>,
			"maker: (std::string_view name, value, error_handler&, int32_t line, context&)");
		static_assert(accepts<arg_t<fn, 4>, C>, "a maker takes a different context than its block");
		(void)r;
		(void)a;
		std::invoke(fn, key, reader(v.content, v.line, err), err, line, *static_cast<C*>(ctx));
	} else {
		call_with_optional_context<fn, 3, R, C>(r, ctx, err, line, key, a, reader(v.content, v.line, err));
	}
}

template<auto fn, typename R, typename C>
void call_any_group(void* r, std::string_view key, token_generator& gen, error_handler& err, int32_t line, void* ctx) {
	if constexpr(std::is_same_v<arg_t<fn, 0>, std::string_view>) {
		// A maker of rows: (name, token_generator&, error_handler&, int32_t line, context&).
		static_assert(arity<fn> == 5 && std::is_same_v<arg_t<fn, 1>, token_generator> &&
				std::is_same_v<arg_t<fn, 2>, error_handler> && std::is_same_v<arg_t<fn, 3>, int32_t>,
			"maker: (std::string_view name, token_generator&, error_handler&, int32_t line, context&)");
		static_assert(accepts<arg_t<fn, 4>, C>, "a maker takes a different context than its block");
		(void)r;
		std::invoke(fn, key, gen, err, line, *static_cast<C*>(ctx));
	} else {
		call_with_optional_context<fn, 2, R, C>(r, ctx, err, line, key, gen);
	}
}

template<auto fn, auto reader, typename R, typename C>
void call_free_value(void* r, token_and_type const& v, error_handler& err, void* ctx) {
	call_handler<fn>(record_ref<R, C>(r, ctx), reader(v.content, v.line, err), err, v.line, *static_cast<C*>(ctx));
}

template<auto fn, typename R, typename C>
void call_finish(void* r, void* ctx) {
	static_assert(arity<fn> == 1 || arity<fn> == 2, "finishing step: (record&) or (record&, context&)");
	check_record<fn, record_t<R, C>>();
	if constexpr(arity<fn> == 1) {
		std::invoke(fn, record_ref<R, C>(r, ctx));
	} else {
		static_assert(accepts<arg_t<fn, 1>, C>, "a finishing step takes a different context than its block");
		std::invoke(fn, record_ref<R, C>(r, ctx), *static_cast<C*>(ctx));
	}
}

enum class decl_kind { value_key, group_key, any_value, any_group, free_value, free_group, finish };

// One declared entry: its keyword, and the maker of the thunk it gives a block of result R and context C.
template<decl_kind k, typename maker>
struct decl {
	static constexpr decl_kind kind = k;
	using thunk_maker = maker;
	std::string_view keyword;
};

template<auto target, auto fn, auto reader>
struct value_call {
	template<typename R, typename C>
	static constexpr value_thunk thunk = &call_value<target, fn, reader, R, C>;
};
template<auto target, auto reader>
struct field_store {
	template<typename R, typename C>
	static constexpr value_thunk thunk = &store_value<target, reader, R, C>;
};
template<auto target, auto bit>
struct flag_set {
	template<typename R, typename C>
	static constexpr value_thunk thunk = &set_flag<target, bit, R, C>;
};
template<auto map, auto target, auto report, empty_name empty>
struct map_lookup {
	template<typename R, typename C>
	static constexpr value_thunk thunk = &lookup_value<map, target, report, empty, R, C>;
};
template<typename thunk_type>
struct nothing {
	template<typename R, typename C>
	static constexpr thunk_type thunk = nullptr;
};
template<auto rows, auto col, auto reader>
struct column_store {
	template<typename R, typename C>
	static constexpr value_thunk thunk = &store_column<rows, col, reader, R, C>;
};
template<auto rows, auto col, auto bit, auto reader>
struct column_flag_set {
	template<typename R, typename C>
	static constexpr value_thunk thunk = &set_column_flag<rows, col, bit, reader, R, C>;
};
template<auto rows, auto col, auto map, auto report, empty_name empty>
struct column_lookup_call {
	template<typename R, typename C>
	static constexpr value_thunk thunk = &lookup_column<rows, col, map, report, empty, R, C>;
};
template<auto sub, auto rows, auto col>
struct group_column_store {
	template<typename R, typename C>
	static constexpr group_thunk thunk = &store_group_column<sub, rows, col, R, C>;
};
template<auto sub, auto handler>
struct group_call {
	template<typename R, typename C>
	static constexpr group_thunk thunk = &call_group<sub, handler, R, C>;
};
template<auto sub, auto target>
struct group_store {
	template<typename R, typename C>
	static constexpr group_thunk thunk = &store_group<sub, target, R, C>;
};
template<auto fn>
struct group_reader_call {
	template<typename R, typename C>
	static constexpr group_thunk thunk = &call_group_reader<fn, R, C>;
};
template<auto fn, auto reader>
struct any_value_call {
	template<typename R, typename C>
	static constexpr any_value_thunk thunk = &call_any_value<fn, reader, R, C>;
};
template<auto fn>
struct any_group_call {
	template<typename R, typename C>
	static constexpr any_group_thunk thunk = &call_any_group<fn, R, C>;
};
template<auto fn, auto reader>
struct free_value_call {
	template<typename R, typename C>
	static constexpr free_value_thunk thunk = &call_free_value<fn, reader, R, C>;
};
template<auto fn>
struct finish_call {
	template<typename R, typename C>
	static constexpr finish_thunk thunk = &call_finish<fn, R, C>;
};

// Not constexpr: reaching one while a table is compiled is a compile error naming the fault.
void duplicate_keyword_in_block();
void empty_keyword_in_block();
void keyword_with_upper_case_letter();

template<typename thunk>
constexpr keyed_entry<thunk> make_entry(std::string_view keyword, thunk call) {
	if(keyword.empty())
		empty_keyword_in_block();
	for(char c : keyword) {
		if(c >= 'A' && c <= 'Z')
			keyword_with_upper_case_letter();
	}
	return keyed_entry<thunk>{folded_head(keyword), keyword.data(), uint32_t(keyword.size()), call};
}

template<typename thunk>
constexpr bool keyed_less(keyed_entry<thunk> const& a, keyed_entry<thunk> const& b) {
	if(a.length != b.length)
		return a.length < b.length;
	if(a.head != b.head)
		return a.head < b.head;
	for(uint32_t i = 8; i < a.length; ++i) {
		unsigned const x = static_cast<unsigned char>(a.text[i]) | 0x20;
		unsigned const y = static_cast<unsigned char>(b.text[i]) | 0x20;
		if(x != y)
			return x < y;
	}
	return false;
}

template<typename E, size_t N>
constexpr void sort_and_check(std::array<E, N>& entries) {
	std::sort(entries.begin(), entries.end(), [](E const& a, E const& b) { return keyed_less(a, b); });
	for(size_t i = 1; i < N; ++i) {
		if(!keyed_less(entries[i - 1], entries[i]))
			duplicate_keyword_in_block();
	}
}

// The hash of a sorted table: each length and first bytes once, at the first entry that has them.
template<typename E, size_t N, size_t S>
constexpr void index_keys(std::array<E, N> const& entries, std::array<uint16_t, S>& slots) {
	static_assert(N < 0xFFFF && S >= 2 * N && (S & (S - 1)) == 0, "slots for every entry, half of them empty");
	for(size_t i = 0; i < N; ++i) {
		if(i > 0 && entries[i - 1].length == entries[i].length && entries[i - 1].head == entries[i].head)
			continue;
		size_t s = key_slot(entries[i].length, entries[i].head) & (S - 1);
		while(slots[s] != 0)
			s = (s + 1) & (S - 1);
		slots[s] = uint16_t(i + 1);
	}
}

} // namespace detail

template<typename R, typename C, size_t NV, size_t NG>
struct block {
	std::array<detail::keyed_entry<detail::value_thunk>, NV> values{};
	std::array<detail::keyed_entry<detail::group_thunk>, NG> groups{};
	std::array<uint16_t, detail::key_slot_count(NV)> value_slots{};
	std::array<uint16_t, detail::key_slot_count(NG)> group_slots{};
	detail::any_value_thunk any_value = nullptr;
	detail::any_group_thunk any_group = nullptr;
	detail::free_value_thunk free_value = nullptr;
	detail::free_group_thunk free_group = nullptr;
	detail::finish_thunk finish = nullptr;

	detail::block_view view() const noexcept {
		return detail::block_view{values.data(), uint32_t(NV), value_slots.data(), uint32_t(value_slots.size() - 1), groups.data(),
			uint32_t(NG), group_slots.data(), uint32_t(group_slots.size() - 1), any_value, any_group, free_value, free_group, finish};
	}
	// The value key's entry, or null.
	detail::keyed_entry<detail::value_thunk> const* find_value_key(std::string_view key) const noexcept {
		return detail::find_key(values.data(), uint32_t(NV), value_slots.data(), uint32_t(value_slots.size() - 1), key);
	}
};

// ---- entries of a block ----

using detail::arg_t;
using detail::decl_kind;
using detail::empty_name;

// A path of data members into nested records, for field, group_field, flag and lookup:
// parsers::at<&element::definition, &definition::size_x>.
template<auto first, auto... rest>
inline constexpr detail::member_path<first, rest...> at{};
// The member a member pointer or a parsers::at path names: project<path>(record).
using detail::project;

// key = value, read by `reader` and handed to fn.
template<auto fn, auto reader = detail::default_reader<arg_t<fn, detail::value_position<fn>>>()>
constexpr auto value(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::value_call<nullptr, fn, reader>>{keyword};
}

// key = value, read by `reader` and handed to fn with a member of the result (a member or a
// parsers::at path) in place of the result: fn(member&, value, ...) in any handler form.
template<auto target, auto fn, auto reader = detail::default_reader<arg_t<fn, detail::value_position<fn>>>()>
constexpr auto value_at(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::value_call<target, fn, reader>>{keyword};
}

// key = value, read and stored into a field of the result (a member or a parsers::at path).
template<auto target, auto reader = detail::default_reader<detail::projection_t<target>>()>
constexpr auto field(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::field_store<target, reader>>{keyword};
}

// key = yes sets `bit` in an integer field of the result; key = no leaves it as it was.
template<auto target, auto bit>
constexpr auto flag(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::flag_set<target, bit>>{keyword};
}

// key = name: the id that the context's map gives the name goes into a field of the result. A name
// the map does not hold adds the error `*report` (its name slot the value, its line the key's) and
// leaves the field as it was. The map is a member of the context or a function of it.
template<auto map, auto target, auto report, empty_name empty = empty_name::reported>
constexpr auto lookup(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::map_lookup<map, target, report, empty>>{keyword};
}

// ---- columns of the row the context names: column `col` of rows(ctx), at ctx.id ----

// key = value, read and stored into the column; a bit column takes the value as a bool. Without a
// named reader the column's type picks it.
template<auto rows, auto col, auto reader = nullptr>
constexpr auto column(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::column_store<rows, col, reader>>{keyword};
}

// key = yes sets `bit` in the integer column (a bit column: sets it, `bit` written true); anything
// else leaves it as it was. `reader` decides what counts as yes.
template<auto rows, auto col, auto bit, auto reader = &parse_bool>
constexpr auto column_flag(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::column_flag_set<rows, col, bit, reader>>{keyword};
}

// key = name: the id the context's dictionary gives the name goes into the column; a name it does
// not hold adds the error `*report` and leaves the column as it was. The dictionary is a member of
// the context or a function of it; an entry that carries its row as `id` gives that row.
template<auto rows, auto col, auto map, auto report, empty_name empty = empty_name::reported>
constexpr auto column_lookup(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::column_lookup_call<rows, col, map, report, empty>>{keyword};
}

// key = { ... } read by a sub-parser into the column.
template<auto sub, auto rows, auto col>
constexpr auto group_column(std::string_view keyword) {
	return detail::decl<decl_kind::group_key, detail::group_column_store<sub, rows, col>>{keyword};
}

// A reader that answers the opposite of another yes/no reader: parsers::negated<> for "anything but yes".
template<auto reader = &parse_bool>
bool negated(std::string_view text, int32_t line, error_handler& err) noexcept {
	return !reader(text, line, err);
}

// key = value whose value type a key table picks at compile time: `read` is an enumerator of the
// table's own reader enumeration, whose yes_no, number and integer read a bool, a float and an
// int32_t; any other reads the text. keys::handler<V> is the value handler for type V.
template<auto read, typename keys>
constexpr auto typed_value(std::string_view keyword) {
	using how = decltype(read);
	if constexpr(read == how::yes_no)
		return value<keys::template handler<bool>>(keyword);
	else if constexpr(read == how::number)
		return value<keys::template handler<float>>(keyword);
	else if constexpr(read == how::integer)
		return value<keys::template handler<int32_t>>(keyword);
	else
		return value<keys::template handler<std::string_view>>(keyword);
}

// key = value accepted; the value is dropped unread.
constexpr auto ignore_value(std::string_view keyword) {
	return detail::decl<decl_kind::value_key, detail::nothing<detail::value_thunk>>{keyword};
}

// key = { ... } accepted; the group is skipped unread.
constexpr auto ignore_group(std::string_view keyword) {
	return detail::decl<decl_kind::group_key, detail::nothing<detail::group_thunk>>{keyword};
}

// key = { ... } read by a sub-parser; its result goes to handler, or is dropped without one.
template<auto sub, auto handler = nullptr>
constexpr auto group(std::string_view keyword) {
	return detail::decl<decl_kind::group_key, detail::group_call<sub, handler>>{keyword};
}

// key = { ... } read by a sub-parser into a field of the result (a member or a parsers::at path).
template<auto sub, auto target>
constexpr auto group_field(std::string_view keyword) {
	return detail::decl<decl_kind::group_key, detail::group_store<sub, target>>{keyword};
}

// key = { ... } handed to fn right after the "{"; fn reads through the "}".
template<auto fn>
constexpr auto group_reader(std::string_view keyword) {
	return detail::decl<decl_kind::group_key, detail::group_reader_call<fn>>{keyword};
}

// Any value key not in the table; fn is a handler (record&, key, relation, value, errors, line[,
// context&]) or a maker of rows (key, value, errors, line, context&).
template<auto fn, auto reader = detail::default_reader<arg_t<fn, std::is_same_v<arg_t<fn, 0>, std::string_view> ? 1 : 3>>()>
constexpr auto any_value() {
	return detail::decl<decl_kind::any_value, detail::any_value_call<fn, reader>>{};
}

// Any group key not in the table; fn reads through the "}". fn is a handler (record&, key, gen,
// errors, line[, context&]) or a maker of rows (key, gen, errors, line, context&).
template<auto fn>
constexpr auto any_group() {
	return detail::decl<decl_kind::any_group, detail::any_group_call<fn>>{};
}

// A token not followed by a relation.
template<auto fn, auto reader = detail::default_reader<arg_t<fn, 1>>()>
constexpr auto free_value() {
	return detail::decl<decl_kind::free_value, detail::free_value_call<fn, reader>>{};
}

// A "{" without a key, read by a sub-parser whose result goes to handler.
template<auto sub, auto handler>
constexpr auto free_group() {
	return detail::decl<decl_kind::free_group, detail::group_call<sub, handler>>{};
}

// A "{" without a key, handed to fn, which reads through the "}".
template<auto fn>
constexpr auto free_group_reader() {
	return detail::decl<decl_kind::free_group, detail::group_reader_call<fn>>{};
}

// Run once after the last key, also when the text ended inside the block.
template<auto fn>
constexpr auto finish() {
	return detail::decl<decl_kind::finish, detail::finish_call<fn>>{};
}

namespace detail {

template<typename R, typename C, typename B, typename D>
constexpr void add_decl(B& b, size_t& iv, size_t& ig, D const& d) {
	constexpr auto call = D::thunk_maker::template thunk<R, C>;
	if constexpr(D::kind == decl_kind::value_key) {
		b.values[iv++] = make_entry(d.keyword, call);
	} else if constexpr(D::kind == decl_kind::group_key) {
		b.groups[ig++] = make_entry(d.keyword, call);
	} else if constexpr(D::kind == decl_kind::any_value) {
		b.any_value = call;
	} else if constexpr(D::kind == decl_kind::any_group) {
		b.any_group = call;
	} else if constexpr(D::kind == decl_kind::free_value) {
		b.free_value = call;
	} else if constexpr(D::kind == decl_kind::free_group) {
		b.free_group = call;
	} else {
		b.finish = call;
	}
}

} // namespace detail

// Compiles a block's entries into its table (sorted by length and folded bytes for the matcher).
template<typename R, typename C, typename... D>
constexpr auto make_block(D const&... decls) {
	// Packs are expanded into arrays and braced lists, not folded: a block may have more entries than
	// a compiler nests a fold expression deep.
	constexpr auto count_of = [](detail::decl_kind k) {
		constexpr detail::decl_kind kinds[] = {D::kind..., detail::decl_kind::finish};
		size_t n = 0;
		for(size_t i = 0; i < sizeof...(D); ++i)
			n += kinds[i] == k ? 1 : 0;
		return n;
	};
	constexpr size_t nv = count_of(detail::decl_kind::value_key);
	constexpr size_t ng = count_of(detail::decl_kind::group_key);
	static_assert(count_of(detail::decl_kind::any_value) <= 1 && count_of(detail::decl_kind::any_group) <= 1 &&
			count_of(detail::decl_kind::free_value) <= 1 && count_of(detail::decl_kind::free_group) <= 1 &&
			count_of(detail::decl_kind::finish) <= 1,
		"a block has at most one fallback of each kind and one finishing step");
	block<R, C, nv, ng> b{};
	size_t iv = 0;
	size_t ig = 0;
	(void)std::initializer_list<int>{(detail::add_decl<R, C>(b, iv, ig, decls), 0)...};
	detail::sort_and_check(b.values);
	detail::sort_and_check(b.groups);
	detail::index_keys(b.values, b.value_slots);
	detail::index_keys(b.groups, b.group_slots);
	return b;
}

// Reads a group whose "{" has been consumed, through its "}" (or the end of the text).
template<typename R, typename C, size_t NV, size_t NG>
R parse_block(block<R, C, NV, NG> const& b, token_generator& gen, error_handler& err, C& ctx) {
	R r{};
	// A group too deep to read gives the default result: nothing to do with the answer here.
	(void)detail::run_block(b.view(), gen, err, &r, &ctx, false);
	return r;
}

// Reads a whole file. A "}" closing nothing ends it, with a warning.
template<typename R, typename C, size_t NV, size_t NG>
R parse_file(block<R, C, NV, NG> const& b, token_generator& gen, error_handler& err, C& ctx) {
	R r{};
	(void)detail::run_block(b.view(), gen, err, &r, &ctx, true);
	return r;
}

} // namespace parsers
