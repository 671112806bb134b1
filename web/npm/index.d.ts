// Vorlune's worlds in JavaScript: the types of index.js.
export type Order = 'columns' | 'rows';

export interface Stats {
  seed: number;
  sea: number; plain: number; forest: number; mountain: number; ice: number; desert: number;
  checksum: string;  // CRC-32 of the classes by columns, 8 hex digits
  islands: number; largest_land: number; lakes: number; coast: number;
  largest_land_x: number; largest_land_y: number;
  largest_land_x0: number; largest_land_x1: number; largest_land_y0: number; largest_land_y1: number;
  continents: number;
}

export interface ExportOptions {
  scale?: number; stretch?: boolean; grid?: boolean; legend?: boolean; title?: boolean;
  relief?: number; colourBlind?: boolean;
}

export interface ExportedFile {
  name: string;
  bytes: Uint8Array;
  beside: {name: string; bytes: Uint8Array}[];  // a Tiled map's tileset
}

export type ExportFormat = 'heights' | 'aridity' | 'svg' | 'json' | 'csv' | 'npz' | 'tmx' | 'tmj' | 'glb';

// `vorlune-cli find`'s options as texts; a sketch (6144 cells by columns:
// a class 0..5, 0xFE any land, 0xFF any cell) instead of like.
export interface SearchRequest {
  range?: string;  // "A..B" or one seed; none: all 2^32
  min?: string | string[]; max?: string | string[];  // "desert=150", "plain@0..47,0..63=500"
  where?: string;  // a condition: "desert >= 150 and (ice <= 10 or islands >= 30)"
  like?: string; sketch?: Uint8Array; within?: string; nearest?: string;
  limit?: string; top?: string; by?: string;
}

export interface SearchPlan {
  first: number; count: number; nearest: number; top: number; fewest: boolean; limit: number;
  maxKept: number;
}

// [seed, value]: the distance with a likeness, the measure with top, else 0.
export type SearchRow = [number, number];

export interface SearchProgress {
  searched: number; count: number; rows: SearchRow[]; kth: number | null; full: boolean;
}

export type SearchAnswer = SearchPlan & SearchProgress;

export interface SearchOptions {
  signal?: AbortSignal;
  onProgress?: (progress: SearchProgress) => void;
  threads?: number;  // workers; every processor unless given
}

export type SearchFault = 'badBound' | 'badRegion' | 'notASeed' | 'emptyRange' | 'notOneSeed' |
  'badCount' | 'notBoth' | 'needs' | 'seedList' | 'badMeasure';

export class SearchError extends Error {
  fault: SearchFault | null; field: string; text: string; other: string; low: number; high: number;
}

export type Measure = 'sea' | 'plain' | 'forest' | 'mountain' | 'ice' | 'desert' | 'islands' |
  'largest_land' | 'lakes' | 'coast' | 'largest_land_x' | 'largest_land_y' | 'largest_land_x0' |
  'largest_land_x1' | 'largest_land_y0' | 'largest_land_y1' | 'continents';

export interface Vorlune {
  readonly width: 96;
  readonly height: 64;
  parseSeed(text: string): number;
  world(seed: number, options?: {order?: Order}): Uint8Array;
  fields(seed: number, options?: {order?: Order}): {height: Int32Array; aridity: Int32Array};
  stats(seed: number): Stats;
  picture(seed: number): Uint8Array;  // 576 x 384 RGBA
  exportWorld(seed: number, format: ExportFormat, options?: ExportOptions): ExportedFile;
  useCensus(text: string): number;  // the census's worlds
  rarity(seed: number): Record<Measure, {atLeast: number; atMost: number}>;
  readonly searching: boolean;
  checkSearch(request: SearchRequest): SearchPlan;
  searchText(request: SearchRequest): string;  // `find --print-search`'s text
  requestOfText(text: string): SearchRequest;
  search(request: SearchRequest, options?: SearchOptions): Promise<SearchAnswer>;
}

export function load(): Promise<Vorlune>;
