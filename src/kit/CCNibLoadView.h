#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/View.h"

// The interface files of the app: each name makes its top-level objects afresh when loaded.
class InterfaceFile {
public:
    using Maker = std::function<std::vector<std::shared_ptr<ui::View>>()>;
    static void define(const std::string& name, Maker maker);
    // The file's top-level objects, in order; none for a name that is not defined.
    static std::vector<std::shared_ptr<ui::View>> load(const std::string& name);
    // The unqualified name of a class.
    static std::string nameOf(const std::type_info& type);
};

// The base of views loaded from an interface file named like their class.
class CCNibLoadView : public ui::View {
    FND_CREATE(CCNibLoadView)
public:
    explicit CCNibLoadView(const gfx::Rect& frame = {}) : ui::View(frame) {}

    // The file named after T.
    template <class T>
    static std::shared_ptr<T> instanciate() {
        return instanciateWithNibName<T>(InterfaceFile::nameOf(typeid(T)));
    }
    // The file's first top-level object when it is a T, else nothing (also for an empty file).
    template <class T>
    static std::shared_ptr<T> instanciateWithNibName(const std::string& name) {
        auto objects = InterfaceFile::load(name);
        return objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
    }
};
