# bash completion for vorlune-cli: commands, options, the values of
# --format and the measures of --min and --max, file names where a file is
# expected.
_vorlune_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command="" i
  local measures="sea plain forest mountain ice desert islands largest_land
    lakes coast largest_land_x largest_land_y largest_land_x0 largest_land_x1
    largest_land_y0 largest_land_y1 continents"
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --) break ;;
      -*) ;;
      *) command=${COMP_WORDS[i]} && break ;;
    esac
  done
  COMPREPLY=()
  if [[ -z $command ]]; then
    mapfile -t COMPREPLY < <(compgen -W "render export stats find explain merge census records clock --help --version" -- "$cur")
    return
  fi

  local options
  case $command in
    render) options="--help --output --format --scale --no-grid" ;;
    export) options="--help --output --format --scale --stretch --no-grid
                     --legend --title --relief --colour-blind" ;;
    stats) options="--help --seeds-from --shape --rarity --census --format --threads" ;;
    find) options="--help --seeds-from --min --max --where --search --print-search --shape-of --like --within
                   --nearest --top --by --census --limit --threads --shard --output
                   --checkpoint
                   --quiet --shape --format" ;;
    explain) options="--help --min --max --where --like --within --top --by --census
                      --in --threads" ;;
    merge) options="--help --output" ;;
    census) options="--help --sample --seeds-from --shard --output --merge
                     --records --threads --quiet" ;;
    records) options="--help --census --most --fewest" ;;
    clock) options="--help" ;;
    *) return ;;
  esac

  case $prev in
    --format)
      local formats="csv json"
      [[ $command == render ]] && formats="bmp png ppm"
      [[ $command == stats ]] && formats="csv json text"
      [[ $command == export ]] && formats="heights aridity svg json csv npz tmx tmj glb"
      mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur")
      return ;;
    --by)
      mapfile -t COMPREPLY < <(compgen -W "$measures rarity" -- "$cur")
      return ;;
    --min | --max)
      mapfile -t COMPREPLY < <(compgen -S = -W "$measures" -- "$cur")
      compopt -o nospace
      return ;;
    -o | --output | --checkpoint | --seeds-from | --shape-of | --census | --merge)
      compopt -o filenames
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
    --scale | --relief | --like | --within | --nearest | --top | --limit | --threads | --shard | --sample | --in | --records)
      return ;;  # a number: nothing to offer
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  elif [[ $command == merge ]]; then
    compopt -o filenames
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _vorlune_cli vorlune-cli
