// The page's long-term key and the computer it paired with, kept in IndexedDB (which plain http
// allows). One record under one key; nothing else is stored.
const DB = 'corvanta';
const STORE = 'link';
const KEY = 'pairing';

export interface Pairing {
  secret: Uint8Array;
  computerKey?: Uint8Array;
  computerName?: string;
}

function database(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function run<T>(mode: IDBTransactionMode, act: (store: IDBObjectStore) => IDBRequest): Promise<T> {
  const db = await database();
  try {
    return await new Promise<T>((resolve, reject) => {
      const request = act(db.transaction(STORE, mode).objectStore(STORE));
      request.onsuccess = () => resolve(request.result as T);
      request.onerror = () => reject(request.error);
    });
  } finally {
    db.close();
  }
}

export async function loadPairing(): Promise<Pairing | undefined> {
  const value = await run<Pairing | undefined>('readonly', (s) => s.get(KEY));
  if (!value || !(value.secret instanceof Uint8Array) || value.secret.length !== 32) return undefined;
  return value;
}

export async function savePairing(pairing: Pairing): Promise<void> {
  await run('readwrite', (s) => s.put(pairing, KEY));
}
