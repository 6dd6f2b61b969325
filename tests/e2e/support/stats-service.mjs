// The usage-statistics service that ./test runs for the suite (stats-server/start): its address for the
// application, and direct reads and writes of the stored counts with the master key.
import { execFileSync } from 'node:child_process';
import path from 'node:path';

const url = process.env.PELLORA_STATS_URL;
const appId = process.env.PELLORA_STATS_APP_ID;
const masterKey = process.env.PELLORA_STATS_MASTER_KEY;
const scripts = path.resolve(import.meta.dirname, '../../../stats-server');

export function statsService() {
  if (!url || !appId || !masterKey || !process.env.PELLORA_STATS_DIR) {
    throw new Error('the store tests need the statistics service: run them through ./test, which starts it');
  }
  const stats = `${url}/classes/pellora_tool_stats`;
  const request = async (method, address, body) => {
    const response = await fetch(address, {
      method,
      headers: { 'X-Parse-Application-Id': appId, 'X-Parse-Master-Key': masterKey, 'Content-Type': 'application/json' },
      body: body ? JSON.stringify(body) : undefined,
    });
    if (!response.ok) throw new Error(`${method} ${address}: ${response.status} ${await response.text()}`);
    return response.json();
  };
  return {
    // What the application is started with to use this service.
    appEnv: { PELLORA_TEST_STATS_URL: url, PELLORA_TEST_STATS_APP_ID: appId },
    async setStats(id, fields) {
      await request('PUT', `${stats}/${id}`, fields);
    },
    async installCount(id) {
      return (await request('GET', `${stats}/${id}`)).installCount;
    },
    // The service's own scripts, with the folder ./test gave it.
    stop: () => execFileSync(path.join(scripts, 'stop'), { stdio: 'ignore' }),
    start: () => execFileSync(path.join(scripts, 'start'), { stdio: 'ignore' }),
  };
}
