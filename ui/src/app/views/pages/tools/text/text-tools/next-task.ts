// Long work on the window's thread is split into tasks, so the window paints between them.

/** Runs `task` in a task of its own, after what is queued now, without the delay nested timers get. */
export function nextTask(task: () => void): void {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    task();
  };
  channel.port2.postMessage(null);
}
