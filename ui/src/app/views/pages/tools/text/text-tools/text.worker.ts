/// <reference lib="webworker" />
// Runs the text tools' long work away from the window's thread, so a slow pattern or a sort of
// megabytes never stalls it.
import { TextJob, runTextJob } from './text-job';

addEventListener('message', (event: MessageEvent<TextJob>) => postMessage(runTextJob(event.data)));
