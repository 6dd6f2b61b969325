// The operations a write may carry ({"__op": ...}) must have the operands Parse Server takes for granted:
// it uses them without looking (an amount that is a number, lists that are arrays), so a malformed one
// ends in an internal error (500) somewhere along the way, some of it before the class's rules run. They
// are checked in the whole body (a batch's requests too) before Parse Server sees it.
'use strict';

const { refuse } = require('./body-limits');

const isList = (op) => Array.isArray(op.objects);
const SHAPES = {
  Delete: () => true,
  Increment: (op) => typeof op.amount === 'number' && Number.isFinite(op.amount),
  Add: isList,
  AddUnique: isList,
  Remove: isList,
  AddRelation: isList,
  RemoveRelation: isList,
  Batch: (op) =>
    Array.isArray(op.ops) &&
    op.ops.every((inner) => (inner?.__op === 'AddRelation' || inner?.__op === 'RemoveRelation') && isList(inner)),
};

// The name of the first malformed operation in a parsed body, or null. Bodies nest a few dozen levels at
// most (body-limits.js), so the walk may recurse.
function malformedOperation(value) {
  if (!value || typeof value !== 'object') return null;
  if (
    !Array.isArray(value) &&
    typeof value.__op === 'string' &&
    Object.hasOwn(SHAPES, value.__op) &&
    !SHAPES[value.__op](value)
  )
    return value.__op;
  for (const inner of Object.values(value)) {
    const found = malformedOperation(inner);
    if (found) return found;
  }
  return null;
}

function checkOperations(request, response, next) {
  const found = malformedOperation(request.body);
  if (found) return refuse(request, response, 400, `The request holds a malformed ${found} operation`);
  next();
}

module.exports = { checkOperations, malformedOperation };
