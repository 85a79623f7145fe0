/*
 * Keeps the one menu handler in a file-local pointer; setHandler replaces it, and null removes the
 * menus.
 */
#include "gui/synth/ParameterMenu.h"

namespace ParameterMenu
{
namespace
{
Handler* installed = nullptr;
}

void setHandler (Handler* handler) { installed = handler; }
Handler* getHandler() { return installed; }
} // namespace ParameterMenu
