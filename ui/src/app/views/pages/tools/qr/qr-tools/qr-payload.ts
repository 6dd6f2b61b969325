// The texts a QR code carries: free text, a Wi-Fi network and a contact card.

export type EncryptionType = 'WPA' | 'WEP' | 'nopass';

export interface WifiInput {
  ssid: string;
  password: string;
  encryption: EncryptionType;
}

export interface ContactInput {
  name: string;
  phone: string;
  email: string;
}

/** The text of the Text/URL tab: what was typed, trimmed at both ends. */
export function textPayload(text: string): string {
  return text.trim();
}

/**
 * A Wi-Fi network as phones read it from a camera. Name and password go in untrimmed (spaces can be
 * part of them); the characters the format reserves (\ ; , " :) are escaped with a backslash, so a
 * password holding ";" still joins the right network.
 */
export function wifiPayload({ ssid, password, encryption }: WifiInput): string {
  return `WIFI:T:${encryption};S:${escapeWifi(ssid)};P:${escapeWifi(password)};;`;
}

/**
 * A vCard 3.0 contact: six lines joined by line feeds. Values are escaped as vCard text (backslash,
 * comma, semicolon and line breaks), so no value can end its line or add a field of its own.
 */
export function contactPayload({ name, phone, email }: ContactInput): string {
  return [
    'BEGIN:VCARD',
    'VERSION:3.0',
    `FN:${escapeVcard(name)}`,
    `TEL:${escapeVcard(phone)}`,
    `EMAIL:${escapeVcard(email)}`,
    'END:VCARD',
  ].join('\n');
}

export function escapeWifi(value: string): string {
  return value.replace(/[\\;,":]/g, '\\$&');
}

export function escapeVcard(value: string): string {
  return value.replace(/[\\;,]/g, '\\$&').replace(/\r\n|\r|\n/g, '\\n');
}
