// Rules for what a client may change. Every tool has one statistics object, created by the seed with the
// master key; a client may only move its install count by one, up or down, and never below zero (the
// database's check on the column holds that line when decrements race).
'use strict';

const STATS_CLASS = 'pellora_tool_stats';

function refuse(message) {
  throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}

Parse.Cloud.beforeSave(STATS_CLASS, (request) => {
  if (request.master) return;
  if (!request.original) refuse('Statistics objects are created by the service only');
  const changed = request.object.dirtyKeys();
  if (changed.length !== 1 || changed[0] !== 'installCount') refuse('Only installCount can change');
  const op = request.object.op('installCount')?.toJSON();
  if (op?.__op !== 'Increment' || (op.amount !== 1 && op.amount !== -1))
    refuse('installCount changes only by an increment of 1 or -1');
  if (op.amount === -1 && !(request.original.get('installCount') > 0)) refuse('installCount cannot go below 0');
});

Parse.Cloud.beforeDelete(STATS_CLASS, (request) => {
  if (!request.master) refuse('Statistics objects cannot be deleted');
});
