// Owning pointer for GObject references (g_object_unref on release).
#pragma once

#include <glib-object.h>

#include <memory>

namespace vandrel {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace vandrel
