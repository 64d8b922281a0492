#pragma once
// Reflection: every component type (and every record type used in its fields) registers its
// fields and operations once, in a static describe() function. Scene loading, templates, UI
// button bindings, animation events, Invoke, SendMessage, the automation dump and the asset
// check all use this one table.
//
//   class Mover : public engine::Component {
//       FB_COMPONENT(Mover, engine::Component)
//   public:
//       float speed = 2;
//       void Update() override;
//       void Stop();
//       static void describe(engine::TypeBuilder<Mover>& t) {
//           t.field("speed", &Mover::speed).op("Stop", &Mover::Stop);
//       }
//   };
//   FB_REGISTER_COMPONENT(Mover)          // in Mover.cpp, inside the same namespace
//
// The registration contract:
// - Every component class carries its own FB_COMPONENT(Type, Base) line and its .cpp its own
//   FB_REGISTER_COMPONENT(Type), also a class derived from another game component. A class
//   without them does not compile where it is added (AddComponent<T>), and a component whose
//   dynamic type is not the type it reports stops the program at creation with a message: it
//   would otherwise be created from data, saved and dumped as its base.
// - The frame phases a type takes part in are decided when it registers: the ones among
//   FixedUpdate, Update and LateUpdate that the type or one of its bases overrides
//   (TypeInfo::runsUpdate, ...). Nothing a component does at run time changes that.
// - describe() is called once, at registration (static initialisation); base fields and
//   operations come first and a derived one of the same name replaces the base's.
// - Names are checked when a scene or template loads (LoadCheck.h), each fault reported with
//   the file, the object, the component and the field, and counted by --check-assets:
//   UI calls (target, component type, operation, argument kind), animation events against the
//   components of the animator's object, and the names the type's own code uses, declared
//   here: .invokes("Ready") for operations it calls on itself by name (Invoke,
//   InvokeRepeating, StartCoroutine) and .usesTypes("EnemyActions") for component types it
//   looks up by name. A type with names of its own to check adds .check(&T::CheckNames).
// - Operation names are interned (Name.h) at registration; code that calls by name every frame
//   keeps a static const engine::Name instead of passing text.
//
// Field types: bool, int, float, std::string, the math types, enums (with FB_ENUM_NAMES),
// LayerMask, Ref<GameObject>/Ref<Transform>/Ref<any component>, std::shared_ptr<Asset> for
// asset types known to Resources, registered records, and std::vector of any of these.
// Operations take nothing or one int, float, bool, string (std::string, std::string_view or an
// interned engine::Name) or object pointer, and return void or Routine (a routine operation is started on its component when called by name).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Name.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class TypeInfo;
class LoadCheck;
template <class T>
class TypeBuilder;

enum class FieldKind {
    Bool, Int, Float, String, Vector2, Vector3, Vector4, Quaternion, Color, Rect,
    Enum, LayerMask, ObjectRef, Asset, Record, List,
};

// Describes one C++ type that can appear in a field; built once per type.
struct FieldType {
    FieldKind kind{};
    std::string name;  // for messages: "float", "Ref<Rigidbody>", "list of DamageObject"

    // Temporary values (used for properties): a default-constructed value and its deleter.
    std::function<std::shared_ptr<void>()> makeValue;

    // Enum
    std::vector<std::pair<std::string, int>> enumValues;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;

    // ObjectRef: resolve picks the object of the right type on a game object (the object
    // itself, its transform, or its first component of the wanted type); set/get the handle.
    Object* (*resolve)(GameObject*) = nullptr;
    void (*setRef)(void* field, Object* target) = nullptr;
    Object* (*getRef)(const void* field) = nullptr;

    // Asset: load by name through Resources; the name of the current value ("" when none).
    std::string assetType;
    bool (*loadAsset)(void* field, const std::string& name) = nullptr;
    void (*clearAsset)(void* field) = nullptr;
    std::string (*assetName)(const void* field) = nullptr;

    // Record
    const TypeInfo* record = nullptr;

    // List
    const FieldType* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // Plain fields: address of the member inside `self` (the component or record).
    std::function<void*(void* self)> address;
    // Properties (a field with side effects, e.g. "enabled"): no address; copy in and out.
    std::function<void(void* self, const void* value)> set;
    std::function<void(const void* self, void* out)> get;
    // For a string that names something elsewhere (a scene, a sound, an animator parameter):
    // the kind of name, resolved when its file loads (LoadCheck.h). Empty: a free string.
    std::string nameKind;
    bool isProperty() const { return !address; }
};

enum class ArgKind { None, Int, Float, Bool, String, Object };
using OpArg = std::variant<std::monostate, int, float, bool, std::string, Object*>;

struct OpInfo {
    std::string name;
    Name id;  // the interned name (set when the operation is added)
    ArgKind arg = ArgKind::None;
    bool returnsRoutine = false;
    // Calls the operation with an argument already converted to `arg`'s kind; a routine result
    // is started on the component under the operation's name.
    std::function<void(Component* self, const OpArg& arg)> call;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    int executionOrder = 0;
    // The frame phases the component type takes part in: decided at registration by whether
    // the type or one of its bases overrides Component::FixedUpdate / Update / LateUpdate.
    bool runsFixedUpdate = false;
    bool runsUpdate = false;
    bool runsLateUpdate = false;
    std::type_index cppType = typeid(void);

    Component* (*createComponent)() = nullptr;  // null for abstract component types
    // Checks the names a loaded value holds (see LoadCheck.h); empty when there is nothing to
    // check.
    std::function<void(const void* self, LoadCheck& check)> checkLoaded;
    // Names the type's code uses (declared in describe(), own and inherited), resolved when a
    // scene or template with the component loads: operations it calls on itself by name
    // (Invoke, StartCoroutine) and component types it looks up by name.
    std::vector<std::string> invokedOps, usedTypes;
    std::function<std::shared_ptr<void>()> createRecord;
    std::function<void(void* dst, const void* src)> copyRecord;

    // Own and inherited, base first; a derived field or operation of the same name wins.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OpInfo>& ops() const { return ops_; }
    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    // By interned name: no string hashing (delayed calls, messages sent every frame).
    const OpInfo* FindOpId(Name n) const;
    bool IsA(const TypeInfo& other) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    void addField(FieldInfo f);
    FieldInfo* findOwnField(std::string_view n);
    void addOp(OpInfo op);
    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
    std::unordered_map<std::string, size_t> fieldIndex_, opIndex_;
    std::unordered_map<uint32_t, size_t> opIds_;
};

class TypeRegistry {
public:
    // nullptr when unknown.
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

    template <class T>
    static const TypeInfo& RegisterComponent(const char* name);
    template <class T>
    static const TypeInfo& RegisterRecord(const char* name);

private:
    static TypeInfo& create(const char* name, std::type_index type);
};

// Calls an operation by name with conversion of the argument (int <-> float <-> bool). A missing
// operation or an argument that cannot be converted returns false; the caller reports it.
bool CallOperation(Component* self, const OpInfo& op, const OpArg& arg);
std::string_view ArgKindName(ArgKind k);

// ---- field type traits ---------------------------------------------------------------------

template <class E>
struct EnumNames;  // specialise with FB_ENUM_NAMES

template <class T, class = void>
struct FieldTraits;

namespace detail {
template <class T>
FieldType basicType(FieldKind kind, const char* name) {
    FieldType t;
    t.kind = kind;
    t.name = name;
    t.makeValue = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    return t;
}
template <class T>
concept HasStaticType = requires { { T::StaticType() } -> std::same_as<const TypeInfo&>; };
template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::describe(b); };
// True when T's own class body carries FB_COMPONENT (a class without it would inherit its
// base's registration and be reflected, saved and dumped as the base).
template <class T>
concept RegisteredItself = requires { typename T::FbRegisteredType; } &&
                           std::is_same_v<typename T::FbRegisteredType, T>;
// Whether T or a base between it and Component overrides a lifecycle operation: the type of
// &T::Update names the class that declares the function T uses.
template <class T, class F>
constexpr bool Overrides(F) {
    return !std::is_same_v<F, void (Component::*)()>;
}
}  // namespace detail

#define FB_BASIC_FIELD(Cpp, Kind, Name)                                                       \
    template <>                                                                               \
    struct FieldTraits<Cpp> {                                                                 \
        static const FieldType& get() {                                                       \
            static const FieldType t = detail::basicType<Cpp>(FieldKind::Kind, Name);         \
            return t;                                                                         \
        }                                                                                     \
    };
FB_BASIC_FIELD(bool, Bool, "bool")
FB_BASIC_FIELD(int, Int, "int")
FB_BASIC_FIELD(float, Float, "float")
FB_BASIC_FIELD(std::string, String, "string")
FB_BASIC_FIELD(Vector2, Vector2, "Vector2")
FB_BASIC_FIELD(Vector3, Vector3, "Vector3")
FB_BASIC_FIELD(Vector4, Vector4, "Vector4")
FB_BASIC_FIELD(Quaternion, Quaternion, "Quaternion")
FB_BASIC_FIELD(Color, Color, "Color")
FB_BASIC_FIELD(Rect, Rect, "Rect")
FB_BASIC_FIELD(LayerMask, LayerMask, "LayerMask")
#undef FB_BASIC_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const FieldType& get() {
        static const FieldType t = [] {
            FieldType f = detail::basicType<E>(FieldKind::Enum, EnumNames<E>::name);
            f.enumValues = EnumNames<E>::values();
            f.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
            f.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
            return f;
        }();
        return t;
    }
};

// Ref<T>: T is GameObject, Transform (or a subclass) or a component type.
Object* ResolveGameObject(GameObject* go);
template <class T>
Object* ResolveComponent(GameObject* go);  // defined in GameObject.h

template <class T>
struct FieldTraits<Ref<T>> {
    static const FieldType& get() {
        static const FieldType t = [] {
            FieldType f = detail::basicType<Ref<T>>(FieldKind::ObjectRef, "");
            if constexpr (std::is_same_v<T, GameObject>) {
                f.name = "Ref<GameObject>";
                f.resolve = &ResolveGameObject;
            } else {
                f.name = std::string("Ref<") + (detail::HasStaticType<T> ? T::StaticType().name : "component") + ">";
                f.resolve = &ResolveComponent<T>;
            }
            f.setRef = [](void* field, Object* o) { static_cast<Ref<T>*>(field)->reset(dynamic_cast<T*>(o)); };
            f.getRef = [](const void* field) -> Object* { return static_cast<const Ref<T>*>(field)->get(); };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static const FieldType& get() {
        static const FieldType t = [] {
            const FieldType& el = FieldTraits<T>::get();
            FieldType f = detail::basicType<std::vector<T>>(FieldKind::List, "");
            f.name = "list of " + el.name;
            f.element = &el;
            f.listSize = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
            f.listResize = [](void* p, size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
            f.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<detail::HasStaticType<T> && !std::is_base_of_v<Object, T>>> {
    static const FieldType& get() {
        static const FieldType t = [] {
            FieldType f = detail::basicType<T>(FieldKind::Record, "");
            f.record = &T::StaticType();
            f.name = f.record->name;
            return f;
        }();
        return t;
    }
};

// Assets: std::shared_ptr<T> for any T that Resources can load (see Resources.h).
namespace detail {
bool LoadAssetErased(std::type_index type, const std::string& name, std::shared_ptr<void>& out);
std::string AssetNameErased(const void* asset);
std::string AssetTypeName(std::type_index type);
}  // namespace detail

template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static const FieldType& get() {
        static const FieldType t = [] {
            FieldType f = detail::basicType<std::shared_ptr<T>>(FieldKind::Asset, "");
            f.assetType = detail::AssetTypeName(typeid(std::remove_const_t<T>));
            f.name = "asset " + f.assetType;
            f.loadAsset = [](void* field, const std::string& name) {
                std::shared_ptr<void> out;
                if (!detail::LoadAssetErased(typeid(std::remove_const_t<T>), name, out)) return false;
                *static_cast<std::shared_ptr<T>*>(field) = std::static_pointer_cast<T>(out);
                return true;
            };
            f.clearAsset = [](void* field) { static_cast<std::shared_ptr<T>*>(field)->reset(); };
            f.assetName = [](const void* field) {
                return detail::AssetNameErased(static_cast<const std::shared_ptr<T>*>(field)->get());
            };
            return f;
        }();
        return t;
    }
};

// ---- builder -------------------------------------------------------------------------------

namespace detail {
template <class T>
T* selfAs(void* self) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(static_cast<Component*>(self));
    else
        return static_cast<T*>(self);
}
template <class T>
const T* selfAs(const void* self) {
    return selfAs<T>(const_cast<void*>(self));
}

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> || std::is_same_v<D, Name>)
        return ArgKind::String;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) return ArgKind::Object;
    else static_assert(sizeof(A) == 0, "operations take nothing, or one int, float, bool, string or object pointer");
}

template <class A>
decltype(auto) argFrom(const OpArg& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_pointer_v<D>)
        return dynamic_cast<D>(std::get<Object*>(arg));
    else if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(std::get<std::string>(arg));
    else if constexpr (std::is_same_v<D, Name>)
        return Name(std::get<std::string>(arg));
    else
        return std::get<D>(arg);
}

void StartRoutineByName(Component* self, Routine routine, const std::string& name);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.type = &FieldTraits<F>::get();
        f.address = [member](void* self) -> void* { return &(detail::selfAs<T>(self)->*member); };
        lastField_ = name;
        info_.addField(std::move(f));
        return *this;
    }

    // The field just added is a string naming something of `kind` ("scene", "sound",
    // "animParameter", or a kind of the game's): a value that does not resolve is a load
    // fault with file, object, component and field (see LoadCheck.h).
    TypeBuilder& names(const char* kind) {
        FieldInfo* f = info_.findOwnField(lastField_);
        if (f && f->type->kind == FieldKind::String) f->nameKind = kind;
        return *this;
    }

    // A field read and written through functions, for values with side effects.
    template <class V, class G, class S>
    TypeBuilder& property(const char* name, G getter, S setter) {
        FieldInfo f;
        f.name = name;
        f.type = &FieldTraits<V>::get();
        f.get = [getter](const void* self, void* out) { *static_cast<V*>(out) = (detail::selfAs<T>(self)->*getter)(); };
        f.set = [setter](void* self, const void* v) { (detail::selfAs<T>(self)->*setter)(*static_cast<const V*>(v)); };
        info_.addField(std::move(f));
        return *this;
    }

    template <class R, class C, class... A>
    TypeBuilder& op(const char* name, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        static_assert(std::is_void_v<R> || std::is_same_v<R, Routine>, "operations return void or Routine");
        OpInfo o;
        o.name = name;
        o.returnsRoutine = std::is_same_v<R, Routine>;
        if constexpr (sizeof...(A) == 1) o.arg = detail::argKindOf<A...>();
        std::string opName = name;
        o.call = [fn, opName](Component* self, const OpArg& arg) {
            T* t = static_cast<T*>(self);
            if constexpr (std::is_same_v<R, Routine>) {
                if constexpr (sizeof...(A) == 0)
                    detail::StartRoutineByName(self, (t->*fn)(), opName);
                else
                    detail::StartRoutineByName(self, (t->*fn)(detail::argFrom<A...>(arg)), opName);
            } else {
                if constexpr (sizeof...(A) == 0)
                    (t->*fn)();
                else
                    (t->*fn)(detail::argFrom<A...>(arg));
            }
        };
        info_.addOp(std::move(o));
        return *this;
    }

    // Checks the names a value of T holds once its scene or template has loaded (see
    // LoadCheck.h). A derived type's check runs after its base's.
    TypeBuilder& check(void (*fn)(const T& self, LoadCheck& check)) {
        auto base = info_.checkLoaded;
        info_.checkLoaded = [base, fn](const void* self, LoadCheck& c) {
            if (base) base(self, c);
            fn(*detail::selfAs<T>(self), c);
        };
        return *this;
    }

    // Operations the type's code calls on itself by name (Invoke, InvokeRepeating,
    // StartCoroutine): a name that is not an operation of the loaded component's type is a
    // load fault, not a surprise when the call is due.
    template <class... S>
    TypeBuilder& invokes(S... opNames) {
        (info_.invokedOps.emplace_back(opNames), ...);
        return *this;
    }
    // Component types the code looks up by name (TypeRegistry::Find), checked at load.
    template <class... S>
    TypeBuilder& usesTypes(S... typeNames) {
        (info_.usedTypes.emplace_back(typeNames), ...);
        return *this;
    }

    // Lower numbers run first within each phase; the default is 0.
    TypeBuilder& order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }

private:
    TypeInfo& info_;
    const char* lastField_ = "";  // field names are literals: kept as given (no copy)
};

template <class T>
const TypeInfo& TypeRegistry::RegisterComponent(const char* name) {
    static_assert(std::is_same_v<T, Component> || detail::RegisteredItself<T>,
                  "FB_REGISTER_COMPONENT(T) needs FB_COMPONENT(T, Base) in T's class body");
    TypeInfo& info = create(name, typeid(T));
    info.isComponent = true;
    info.runsFixedUpdate = detail::Overrides<T>(&T::FixedUpdate);
    info.runsUpdate = detail::Overrides<T>(&T::Update);
    info.runsLateUpdate = detail::Overrides<T>(&T::LateUpdate);
    if constexpr (!std::is_same_v<T, Component>) {
        const TypeInfo& base = T::Super::StaticType();
        info.base = &base;
        info.executionOrder = base.executionOrder;
        info.checkLoaded = base.checkLoaded;
        info.invokedOps = base.invokedOps;
        info.usedTypes = base.usedTypes;
        for (const FieldInfo& f : base.fields()) info.addField(f);
        for (const OpInfo& o : base.ops()) info.addOp(o);
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createComponent = []() -> Component* { return new T(); };
    if constexpr (detail::Describable<T>) {
        TypeBuilder<T> b(info);
        T::describe(b);
    }
    return info;
}

template <class T>
const TypeInfo& TypeRegistry::RegisterRecord(const char* name) {
    TypeInfo& info = create(name, typeid(T));
    info.createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    info.copyRecord = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    if constexpr (detail::Describable<T>) {
        TypeBuilder<T> b(info);
        T::describe(b);
    }
    return info;
}

}  // namespace engine

// In the class body of a component type.
#define FB_COMPONENT(Type, Base)                                                 \
public:                                                                          \
    using Super = Base;                                                          \
    using FbRegisteredType = Type;                                               \
    friend class ::engine::TypeRegistry;                                         \
    static const ::engine::TypeInfo& StaticType();                               \
    const ::engine::TypeInfo& type() const override { return StaticType(); }    \
                                                                                 \
private:

// In the class body of a record (a plain struct used as a field value or settings asset).
#define FB_RECORD(Type)                            \
public:                                            \
    static const ::engine::TypeInfo& StaticType();

// In the .cpp file, inside the type's namespace.
#define FB_REGISTER_COMPONENT(Type)                                                                     \
    const ::engine::TypeInfo& Type::StaticType() {                                                      \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::RegisterComponent<Type>(#Type); \
        return info;                                                                                    \
    }                                                                                                   \
    namespace {                                                                                         \
    [[maybe_unused]] const bool fb_registered_##Type = (Type::StaticType(), true);                      \
    }

#define FB_REGISTER_RECORD(Type)                                                                     \
    const ::engine::TypeInfo& Type::StaticType() {                                                   \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::RegisterRecord<Type>(#Type); \
        return info;                                                                                 \
    }                                                                                                \
    namespace {                                                                                      \
    [[maybe_unused]] const bool fb_registered_##Type = (Type::StaticType(), true);                   \
    }

// Names for an enum's values in data files:
//   FB_ENUM_NAMES(game::DIRECTION, {"Right", -1}, {"Left", 1})   (at global scope, in a header)
#define FB_ENUM_NAMES(Enum, ...)                                                              \
    template <>                                                                               \
    struct engine::EnumNames<Enum> {                                                          \
        static constexpr const char* name = #Enum;                                            \
        static std::vector<std::pair<std::string, int>> values() { return {__VA_ARGS__}; }    \
    };
