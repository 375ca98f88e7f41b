/*
 * Makes an aggregate a plain wrapper of one operation, so that callers wire the aggregate's ends
 * instead.
 */
#include "orvAliasSoleMember.h"

void orvAliasSoleMember(ImaTransformAggregate &aggregate, const DroskSmartPtr<ImaOperation> &operation,
                        const char *label) {
  operation->setLabel(label);
  aggregate.add(operation, false);
  aggregate.aliasInput(operation->getInputCP(0), "input");
  aggregate.aliasOutput(operation->getOutputCP(0), "output");
}
