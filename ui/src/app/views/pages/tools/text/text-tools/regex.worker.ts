/// <reference lib="webworker" />
// Runs the text tools' pattern work away from the window's thread, so a slow expression never stalls it.
import { RegexJob, runRegexJob } from './regex-job';

addEventListener('message', (event: MessageEvent<RegexJob>) =>
  postMessage(runRegexJob(event.data)),
);
