// Each host object answers queryInterface for itself and FUnknown only.
#include <gtest/gtest.h>

#include "host/helpers.h"
#include "hostkit/component_handler.h"
#include "hostkit/event_list.h"
#include "hostkit/host_context.h"
#include "hostkit/memory_stream.h"
#include "hostkit/parameter_changes.h"
#include "hostkit/run_loop.h"

namespace hostkit {
namespace {

using vst3::FUnknown_iid;

// ExpectServes compares the counter before and after, so each object goes in together with its own
// Refs(). Two served IDs must raise the count by two, and the releases must bring it back to where
// it began.
TEST(HostObjects, AnswerTheirOwnInterfacesAndRefuseOthers) {
  MemoryStream stream;
  ExpectServes(stream.Iface(), {&FUnknown_iid, &vst3::IBStream_iid}, vst3::IComponent_iid,
               stream.Refs());
  RunLoop loop;
  ExpectServes(loop.Iface(), {&FUnknown_iid, &vst3::IRunLoop_iid}, vst3::IPlugView_iid,
               loop.Refs());
  EventList events(1);
  ExpectServes(events.Iface(), {&FUnknown_iid, &vst3::IEventList_iid}, vst3::IParameterChanges_iid,
               events.Refs());
  ParameterChanges changes(1, 1);
  // The change list and the single queue below refuse each other's ID, so a list can't pass for
  // one of its queues or a queue for the list.
  ExpectServes(changes.Iface(), {&FUnknown_iid, &vst3::IParameterChanges_iid},
               vst3::IParamValueQueue_iid, changes.Refs());
  ParamValueQueue queue(1, PointOrder::kBySampleOffset);
  ExpectServes(queue.Iface(), {&FUnknown_iid, &vst3::IParamValueQueue_iid},
               vst3::IParameterChanges_iid, queue.Refs());
  HostContext context;
  ExpectServes(context.Iface(), {&FUnknown_iid, &vst3::IHostApplication_iid},
               vst3::IComponentHandler_iid, context.Refs());
  // A handler without IComponentHandler2 behaves like a host that lacks it.
  ComponentHandler handler(false);
  // The refused ID is the extension that the `false` turns off, so a query for it must give
  // kNoInterface and null, not the base handler.
  ExpectServes(handler.Iface(), {&FUnknown_iid, &vst3::IComponentHandler_iid},
               vst3::IComponentHandler2_iid, handler.Refs());
}

}  // namespace
}  // namespace hostkit
