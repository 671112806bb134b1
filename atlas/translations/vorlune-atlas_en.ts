<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>ExportMenu</name>
    <message>
        <source>書き出す</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>高さのハイトマップ (16 ビット PNG)...</source>
        <translation>Heightmap of the heights (16-bit PNG)...</translation>
    </message>
    <message>
        <source>乾燥度のハイトマップ (16 ビット PNG)...</source>
        <translation>Heightmap of the aridity (16-bit PNG)...</translation>
    </message>
    <message>
        <source>ベクター画像 (SVG)...</source>
        <translation>Vector picture (SVG)...</translation>
    </message>
    <message>
        <source>データ (JSON)...</source>
        <translation>Data (JSON)...</translation>
    </message>
    <message>
        <source>データ (CSV)...</source>
        <translation>Data (CSV)...</translation>
    </message>
    <message>
        <source>データ (NumPy .npz)...</source>
        <translation>Data (NumPy .npz)...</translation>
    </message>
    <message>
        <source>Tiled のマップ (.tmx)...</source>
        <translation>Tiled map (.tmx)...</translation>
    </message>
    <message>
        <source>Tiled のマップ (.tmj)...</source>
        <translation>Tiled map (.tmj)...</translation>
    </message>
    <message>
        <source>3D の地形 (glTF .glb)...</source>
        <translation>3D terrain (glTF .glb)...</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>ファイル &quot;%1&quot; に書き込めません。%2</source>
        <translation>Cannot write the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; を作成できません。%2</source>
        <translation>Cannot create the file &quot;%1&quot;. %2</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>&apos;&apos;%1&apos;&apos; は整数ではありません</source>
        <translation>&apos;%1&apos; is not an integer</translation>
    </message>
</context>
<context>
    <name>TAtlasWindow</name>
    <message>
        <source>お気に入りを読み込みました: %1 個のうち %2 個を加えました</source>
        <translation>Favourites imported: %2 of %1 added</translation>
    </message>
    <message>
        <source>。%1 個にメモを加えました (違うメモは両方残します)</source>
        <translation>; %1 got a note (a different one is kept beside the old)</translation>
    </message>
    <message>
        <source>お気に入り</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>配置を元に戻す</source>
        <translation>Reset layout</translation>
    </message>
    <message>
        <source>Vorlune Atlas</source>
        <translation>Vorlune Atlas</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>ページ </source>
        <translation>Seed </translation>
    </message>
    <message>
        <source>ページ番号 (10 進、$ か 0x で 16 進)</source>
        <translation>A seed (decimal, or hexadecimal after $ or 0x)</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>入力したページの世界へ移動します (Enter)</source>
        <translation>Show the world of the seed typed (Enter)</translation>
    </message>
    <message>
        <source>大きさ </source>
        <translation>Size </translation>
    </message>
    <message>
        <source>壁の地図の大きさ (1 セル 1〜3 ピクセル)</source>
        <translation>The size of the maps on the wall (1 to 3 pixels a cell)</translation>
    </message>
    <message>
        <source>最初のページ</source>
        <translation>First seed</translation>
    </message>
    <message>
        <source>最後のページ</source>
        <translation>Last seed</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>スケッチ</source>
        <translation>Sketch</translation>
    </message>
    <message>
        <source>探す</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>世界</source>
        <translation>World</translation>
    </message>
    <message>
        <source>シードリスト (*.txt *.csv *.json *.jsonl);;すべてのファイル (*)</source>
        <translation>Seed lists (*.txt *.csv *.json *.jsonl);;All files (*)</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>シードリストを開く...</source>
        <translation>Open seed list...</translation>
    </message>
    <message>
        <source>シードリストを開く</source>
        <translation>Open seed list</translation>
    </message>
    <message>
        <source>お気に入りを読み込む...</source>
        <translation>Import favourites...</translation>
    </message>
    <message>
        <source>お気に入りを読み込む</source>
        <translation>Import favourites</translation>
    </message>
    <message>
        <source>シードリスト (*.txt);;すべてのファイル (*)</source>
        <translation>Seed lists (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>お気に入りを書き出す...</source>
        <translation>Export favourites...</translation>
    </message>
    <message>
        <source>お気に入りを書き出す</source>
        <translation>Export favourites</translation>
    </message>
    <message>
        <source>シードリスト (*.txt)</source>
        <translation>Seed lists (*.txt)</translation>
    </message>
    <message>
        <source>世界の画像を保存...</source>
        <translation>Save the world&apos;s picture...</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>ページ %1 をコピーしました</source>
        <translation>Copied seed %1</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Vorlune Atlas について</source>
        <translation>About Vorlune Atlas</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>ページ %1 をコピー</source>
        <translation>Copy seed %1</translation>
    </message>
    <message>
        <source>画像を保存...</source>
        <translation>Save picture...</translation>
    </message>
    <message>
        <source>メインウィンドウで開く</source>
        <translation>Open in the main window</translation>
    </message>
    <message>
        <source>この世界に似た世界を探す</source>
        <translation>Find worlds like this one</translation>
    </message>
    <message>
        <source>メインウィンドウ (vorlune) を起動できません</source>
        <translation>Cannot start the main window (vorlune)</translation>
    </message>
    <message>
        <source>条件 %1 の領域: %2</source>
        <translation>Region of condition %1: %2</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Vorlune Atlas %1&lt;/h3&gt;&lt;p&gt;シードで決まる 2&lt;sup&gt;32&lt;/sup&gt; の世界を眺め、探すための窓です。同じページはどの機械でも同じ世界になります。&lt;/p&gt;&lt;p&gt;お気に入り: %2&lt;br&gt;設定: %3&lt;/p&gt;&lt;p&gt;Qt %4&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Vorlune Atlas %1&lt;/h3&gt;&lt;p&gt;Browse and search the 2&lt;sup&gt;32&lt;/sup&gt; worlds that seeds name. A seed gives the same world on every machine.&lt;/p&gt;&lt;p&gt;Favourites: %2&lt;br&gt;Settings: %3&lt;/p&gt;&lt;p&gt;Qt %4&lt;/p&gt;</translation>
    </message>
    <message>
        <source>最初のページが最後のページより大きい</source>
        <translation>The first seed is greater than the last seed</translation>
    </message>
    <message>
        <source>検索結果を CSV で保存...</source>
        <translation>Save the results as CSV...</translation>
    </message>
    <message>
        <source>保存する検索結果がありません</source>
        <translation>No search results to save</translation>
    </message>
    <message>
        <source>検索結果を CSV で保存</source>
        <translation>Save the results as CSV</translation>
    </message>
    <message>
        <source>CSV (*.csv);;すべてのファイル (*)</source>
        <translation>CSV (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>検索結果を保存しています...</source>
        <translation>Saving the search results...</translation>
    </message>
    <message>
        <source>検索結果を &quot;%1&quot; に保存しました (シードリストとして開けます)</source>
        <translation>Saved the search results to &quot;%1&quot; (it opens as a seed list)</translation>
    </message>
    <message>
        <source>一覧を画像で保存...</source>
        <translation>Save the list as a picture...</translation>
    </message>
    <message>
        <source>お気に入りや検索結果などの一覧を表示してから保存してください</source>
        <translation>Show a list first (favourites, search results, a seed list), then save it</translation>
    </message>
    <message>
        <source>一覧を画像で保存</source>
        <translation>Save the list as a picture</translation>
    </message>
    <message>
        <source>色覚に配慮した配色</source>
        <translation>Colour-blind-safe colours</translation>
    </message>
    <message>
        <source>地図を、色覚の型によらず見分けやすい色で表示します (保存する画像はいつもの色)</source>
        <translation>Shows maps in colours that people with any kind of colour blindness tell apart (saved pictures keep the usual colours)</translation>
    </message>
    <message>
        <source>2 つの世界を比べる...</source>
        <translation>Compare two worlds...</translation>
    </message>
    <message>
        <source>この世界と比べる...</source>
        <translation>Compare this world...</translation>
    </message>
    <message>
        <source>比べる</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>珍しい順に検索するには世界の統計 (census) が要ります (読み込み中か、ファイルがありません)</source>
        <translation>Searching for the rarest needs the census (it is being read, or there is no file)</translation>
    </message>
    <message>
        <source>検索(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>検索のリンクをコピー</source>
        <translation>Copy the search&apos;s link</translation>
    </message>
    <message>
        <source>検索のリンクを開く...</source>
        <translation>Open a search&apos;s link...</translation>
    </message>
    <message>
        <source>検索のリンクを開く</source>
        <translation>Open a search&apos;s link</translation>
    </message>
    <message>
        <source>ページの検索のリンク (…#find=…) か、検索の式:</source>
        <translation>The page&apos;s link of a search (…#find=…), or a search&apos;s text:</translation>
    </message>
    <message>
        <source>検索を保存...</source>
        <translation>Save the search...</translation>
    </message>
    <message>
        <source>検索を保存</source>
        <translation>Save the search</translation>
    </message>
    <message>
        <source>検索 (*.txt);;すべてのファイル (*)</source>
        <translation>Searches (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>検索を開く...</source>
        <translation>Open a search...</translation>
    </message>
    <message>
        <source>検索を開く</source>
        <translation>Open a search</translation>
    </message>
    <message>
        <source>(まだ検索になっていません: %1)</source>
        <translation>(not a search yet: %1)</translation>
    </message>
    <message>
        <source>検索のリンクをコピーしました</source>
        <translation>Copied the search&apos;s link</translation>
    </message>
    <message>
        <source>リンクの検索が長すぎる (%1 文字) ので、開きません</source>
        <translation>The link&apos;s search is too long (%1 characters): not opened</translation>
    </message>
    <message>
        <source>この検索は %1 を使うので、アトラスでは開けません (vorlune-cli find --search か、ページで開いてください)</source>
        <translation>This search uses %1, which the Atlas does not hold (open it with vorlune-cli find --search, or on the page)</translation>
    </message>
    <message>
        <source>リンクの検索が読めないので、開きません: %1</source>
        <translation>The link&apos;s search cannot be read: not opened: %1</translation>
    </message>
    <message>
        <source>検索のファイル &quot;%1&quot; を読めません: %2</source>
        <translation>Cannot read the search file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>ありません</source>
        <translation>there is none</translation>
    </message>
</context>
<context>
    <name>TCompareView</name>
    <message>
        <source>2 つの世界を比べる</source>
        <translation>Compare two worlds</translation>
    </message>
    <message>
        <source>違うセルは左上が 1 つ目の世界の種類、右下が 2 つ目の世界の種類</source>
        <translation>A cell that differs shows the first world&apos;s class at its upper left and the second world&apos;s at its lower right</translation>
    </message>
    <message>
        <source>比べる世界を 2 つ選んでください</source>
        <translation>Choose two worlds to compare</translation>
    </message>
    <message>
        <source>%1: ページ %2</source>
        <translation>%1: seed %2</translation>
    </message>
    <message>
        <source>%1: 壁で世界を選んでください</source>
        <translation>%1: choose a world on the wall</translation>
    </message>
    <message>
        <source>壁で 2 つ目の世界を選ぶと、違いを重ねて表示します</source>
        <translation>Choose a second world on the wall to see where they differ</translation>
    </message>
    <message>
        <source>違うセル: %1 / %2 (%3 %)。似ている世界を探すときの距離です</source>
        <translation>Cells that differ: %1 of %2 (%3 %), the distance a search for similar worlds uses</translation>
    </message>
    <message>
        <source>x %1, y %2: %3</source>
        <translation>x %1, y %2: %3</translation>
    </message>
    <message>
        <source> / %1</source>
        <translation> / %1</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>1 つ目</source>
        <translation>First</translation>
    </message>
    <message>
        <source>2 つ目</source>
        <translation>Second</translation>
    </message>
    <message>
        <source>差</source>
        <translation>Difference</translation>
    </message>
</context>
<context>
    <name>TDetailView</name>
    <message>
        <source>%1 個の世界のうち %2% がこれより少なく、%3% が多い</source>
        <translation>Of %1 worlds, %2% have less and %3% more</translation>
    </message>
    <message>
        <source>標本 %1 個</source>
        <translation>a sample of %1</translation>
    </message>
    <message>
        <source>約 %1 個に 1 個</source>
        <translation>about 1 world in %1</translation>
    </message>
    <message>
        <source>数えたどの世界より多い</source>
        <translation>more than any world counted</translation>
    </message>
    <message>
        <source>数えたどの世界より少ない</source>
        <translation>less than any world counted</translation>
    </message>
    <message>
        <source>世界の統計 (census) のファイルがないため、珍しさは出せません</source>
        <translation>No census file is installed, so rarity cannot be shown</translation>
    </message>
    <message>
        <source>世界の中で</source>
        <translation>Among worlds</translation>
    </message>
    <message>
        <source>海</source>
        <translation>Sea</translation>
    </message>
    <message>
        <source>平地</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>森</source>
        <translation>Forest</translation>
    </message>
    <message>
        <source>山</source>
        <translation>Mountain</translation>
    </message>
    <message>
        <source>氷</source>
        <translation>Ice</translation>
    </message>
    <message>
        <source>砂漠</source>
        <translation>Desert</translation>
    </message>
    <message>
        <source>島</source>
        <translation>Islands</translation>
    </message>
    <message>
        <source>最大の陸</source>
        <translation>Largest land</translation>
    </message>
    <message>
        <source>湖</source>
        <translation>Lakes</translation>
    </message>
    <message>
        <source>海岸</source>
        <translation>Coast</translation>
    </message>
    <message>
        <source>世界を選んでください</source>
        <translation>Choose a world</translation>
    </message>
    <message>
        <source>ドラッグで領域を選ぶと、検索の条件に入ります</source>
        <translation>Drag out a rectangle to make it the region of a search condition</translation>
    </message>
    <message>
        <source>☆ お気に入り</source>
        <translation>☆ Favourite</translation>
    </message>
    <message>
        <source>シードをコピー</source>
        <translation>Copy seed</translation>
    </message>
    <message>
        <source>ページ番号をクリップボードへ (Ctrl+C)</source>
        <translation>Copy the seed to the clipboard (Ctrl+C)</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>地図を PNG か BMP で保存します (Ctrl+S)</source>
        <translation>Save the map as PNG or BMP (Ctrl+S)</translation>
    </message>
    <message>
        <source>地図の拡大率</source>
        <translation>Map scale</translation>
    </message>
    <message>
        <source>お気に入りに入れる・外す</source>
        <translation>Star or unstar this world</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>セル数</source>
        <translation>Cells</translation>
    </message>
    <message>
        <source>割合</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>ページ %1</source>
        <translation>Seed %1</translation>
    </message>
    <message>
        <source>★ お気に入り</source>
        <translation>★ Favourite</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png);;ビットマップ (*.bmp)</source>
        <translation>PNG picture (*.png);;Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>メモ (お気に入りの世界に付けられます)</source>
        <translation>Note (for a favourite world)</translation>
    </message>
    <message>
        <source>お気に入りの世界のメモ。お気に入りのファイルに「シード  # メモ」として保存されます</source>
        <translation>A favourite world&apos;s note, kept in the favourites file as “seed  # note”</translation>
    </message>
    <message>
        <source>ポインターの下のセル: 領域の条件を書くときに</source>
        <translation>The cell under the pointer: for writing a region condition</translation>
    </message>
    <message>
        <source>比べる...</source>
        <translation>Compare...</translation>
    </message>
    <message>
        <source>この世界を、次に選ぶ世界と並べて比べます (違うセルを重ねて表示)</source>
        <translation>Compares this world with the next one you choose, side by side and laid over each other</translation>
    </message>
    <message>
        <source>、途中までの統計</source>
        <translation>, a census not finished</translation>
    </message>
    <message>
        <source>%1: 上位 %2 % (%3、%4)</source>
        <translation>%1: top %2 % (%3, %4)</translation>
    </message>
    <message>
        <source>%1: 下位 %2 % (%3、%4)</source>
        <translation>%1: bottom %2 % (%3, %4)</translation>
    </message>
    <message>
        <source>地図</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>起伏</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>地図か、高さの起伏 (陰影付き) か</source>
        <translation>The map, or the relief of its heights (shaded)</translation>
    </message>
    <message>
        <source>書き出す</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>ほかのプログラム向けに書き出します: ハイトマップ、SVG、データ、Tiled、3D の地形 (vorlune-cli export と同じファイル)</source>
        <translation>Export for other programs: heightmaps, SVG, data, Tiled, 3D terrain (the files of vorlune-cli export)</translation>
    </message>
    <message>
        <source>x %1, y %2: %3 · 高さ %4 · 乾燥度 %5</source>
        <translation>x %1, y %2: %3 · height %4 · aridity %5</translation>
    </message>
    <message>
        <source>%1 が成り立たない</source>
        <translation>%1 does not hold</translation>
    </message>
    <message>
        <source>検索の条件をすべて満たします</source>
        <translation>Meets all of the search&apos;s conditions</translation>
    </message>
    <message>
        <source>検索の条件を満たしません: %1</source>
        <translation>Does not meet the search&apos;s conditions: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>最大の陸の中心 x</source>
        <translation>Largest land, centre x</translation>
    </message>
    <message>
        <source>最大の陸の中心 y</source>
        <translation>Largest land, centre y</translation>
    </message>
    <message>
        <source>最大の陸の西端</source>
        <translation>Largest land, west end</translation>
    </message>
    <message>
        <source>最大の陸の東端</source>
        <translation>Largest land, east end</translation>
    </message>
    <message>
        <source>最大の陸の北端</source>
        <translation>Largest land, north end</translation>
    </message>
    <message>
        <source>最大の陸の南端</source>
        <translation>Largest land, south end</translation>
    </message>
    <message>
        <source>大陸</source>
        <translation>Continents</translation>
    </message>
    <message>
        <source>すべての世界 %1 個</source>
        <translation>all %1 worlds</translation>
    </message>
    <message>
        <source>%1 以上は %2 個</source>
        <translation>%2 with %1 or more</translation>
    </message>
    <message>
        <source>%1 以下は %2 個</source>
        <translation>%2 with %1 or less</translation>
    </message>
</context>
<context>
    <name>TFavourites</name>
    <message>
        <source>お気に入りのファイル &quot;%1&quot; は普通のファイルではないので、読みません。</source>
        <translation>The favourites file &quot;%1&quot; is not a regular file, so it is not read.</translation>
    </message>
    <message>
        <source>シードリスト &quot;%1&quot; を読めません。%2</source>
        <translation>Cannot read the seed list &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>シードリスト &quot;%1&quot; の %2 行目: &apos;%3&apos; は整数ではありません.</source>
        <translation>The seed list &quot;%1&quot;, line %2: &apos;%3&apos; is not an integer.</translation>
    </message>
    <message>
        <source>シードリスト &quot;%1&quot; の %2 行目に NUL バイトがあります。シードのリストではありません。</source>
        <translation>The seed list &quot;%1&quot; holds a NUL byte on line %2: it is no list of seeds.</translation>
    </message>
    <message>
        <source>シードリスト &quot;%1&quot; の %2 行目が %3 バイトを超えています。シードのリストではありません。</source>
        <translation>Line %2 of the seed list &quot;%1&quot; is longer than %3 bytes: it is no list of seeds.</translation>
    </message>
    <message>
        <source>シードリスト &quot;%1&quot; はメモリに収まりません (%2 行目まで読みました)。</source>
        <translation>The seed list &quot;%1&quot; does not fit in memory (read up to line %2).</translation>
    </message>
    <message>
        <source>お気に入りのファイル &quot;%1&quot; が読めないため、上書きしません。</source>
        <translation>The favourites file &quot;%1&quot; cannot be read, so it is not overwritten.</translation>
    </message>
    <message>
        <source>シードリスト &quot;%1&quot; の %2 行目のメモは、%3 バイトを超えるか制御文字を含むため、短くするか制御文字を除いて読みました。</source>
        <translation>The note on line %2 of the seed list &quot;%1&quot; was longer than %3 bytes or held control characters: it was read shortened, without them.</translation>
    </message>
</context>
<context>
    <name>TSearchPanel</name>
    <message>
        <source>条件 %1: 領域 &quot;%2&quot; は X0..X1,Y0..Y1 の形ではありません (0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63、両端のセルを含む)</source>
        <translation>Condition %1: the region &quot;%2&quot; is not X0..X1,Y0..Y1 (0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63, cells at both ends included)</translation>
    </message>
    <message>
        <source>条件 %1: 最小 %2 が最大 %3 より大きいので、どの世界も当てはまりません</source>
        <translation>Condition %1: the minimum %2 is above the maximum %3, so no world can match</translation>
    </message>
    <message>
        <source>設定の条件の数 %1 は 0 から %2 の範囲にないので、使いません</source>
        <translation>The settings hold %1 conditions, not 0 to %2, so they are not used</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>尺度</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>領域 X0..X1,Y0..Y1</source>
        <translation>Region X0..X1,Y0..Y1</translation>
    </message>
    <message>
        <source>条件を追加</source>
        <translation>Add condition</translation>
    </message>
    <message>
        <source>条件を削除</source>
        <translation>Remove condition</translation>
    </message>
    <message>
        <source>選んだ条件 (なければ最後の条件) を消します</source>
        <translation>Remove the chosen condition (or the last one)</translation>
    </message>
    <message>
        <source>このページの世界に似た世界を探します (空: 使わない)</source>
        <translation>Find worlds like the world of this seed (empty: none)</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>似ている世界とみなす、違うセルの数の上限</source>
        <translation>The most cells a world may differ in and still count as like it</translation>
    </message>
    <message>
        <source>検索に使うスレッドの数</source>
        <translation>Threads the search uses</translation>
    </message>
    <message>
        <source>範囲のページを条件で検索します (Esc で停止)</source>
        <translation>Search the seeds of the range for the conditions (Esc stops)</translation>
    </message>
    <message>
        <source>似ている世界のページ</source>
        <translation>Like the world of seed</translation>
    </message>
    <message>
        <source>違うセルの数の上限</source>
        <translation>At most this many cells differ</translation>
    </message>
    <message>
        <source>スレッド数</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>尺度の多い (少ない) 順に上位の世界だけを残します。同じ値ならページ順</source>
        <translation>Keeps only the top worlds by a measure, the most (or the least) first; ties in seed order</translation>
    </message>
    <message>
        <source>なし (ページの順)</source>
        <translation>None (seed order)</translation>
    </message>
    <message>
        <source>%1の多い順</source>
        <translation>%1, most first</translation>
    </message>
    <message>
        <source>%1の少ない順</source>
        <translation>%1, least first</translation>
    </message>
    <message>
        <source>順位で残す世界の数</source>
        <translation>How many of the top worlds to keep</translation>
    </message>
    <message>
        <source>順位</source>
        <translation>Rank by</translation>
    </message>
    <message>
        <source>上位の件数</source>
        <translation>Keep the top</translation>
    </message>
    <message>
        <source>領域</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>比較を and・or・not・かっこでつないだ条件 (vorlune-cli find --where と同じ)。上の条件とともに、すべてが成り立つ世界を探します (空: 使わない)</source>
        <translation>Comparisons joined by and, or, not and parentheses (as vorlune-cli find --where takes them); with the conditions above, worlds for which all hold are searched for (empty: none)</translation>
    </message>
    <message>
        <source>例: desert &gt;= 150 or (ice &gt;= 110 and not lakes = 0)</source>
        <translation>For example: desert &gt;= 150 or (ice &gt;= 110 and not lakes = 0)</translation>
    </message>
    <message>
        <source>条件式</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>条件式: &quot;%1&quot; の %2 文字目から先が条件式として読めません (desert &gt;= 150 のような比較を and・or・not・かっこでつなぐ)</source>
        <translation>Condition: &quot;%1&quot; cannot be read as a condition from column %2 on (comparisons such as desert &gt;= 150 joined by and, or, not and parentheses)</translation>
    </message>
    <message>
        <source>珍しい順 (世界の統計から)</source>
        <translation>Rarest first (by the census)</translation>
    </message>
    <message>
        <source>得点の高い順 (得点の式から)</source>
        <translation>Highest score first (by the score)</translation>
    </message>
    <message>
        <source>尺度に整数の重みを掛けた和 (vorlune-cli find --by と同じ)。得点の高い順に上位の世界だけを残します</source>
        <translation>A sum of measures with whole-number weights (as vorlune-cli find --by takes it). Keeps only the worlds with the highest scores</translation>
    </message>
    <message>
        <source>例: desert + 2 * ice - lakes</source>
        <translation>e.g. desert + 2 * ice - lakes</translation>
    </message>
    <message>
        <source>得点の式</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>得点の式: &quot;%1&quot; の %2 文字目から先が得点の式として読めません (desert + 2 * ice - lakes のように、尺度に 1 から 10000 の重みを掛けて + と - でつなぐ)</source>
        <translation>Score: &quot;%1&quot; is no score from character %2 on (measures with weights from 1 to 10000, joined by + and -, such as desert + 2 * ice - lakes)</translation>
    </message>
    <message>
        <source>組</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>この検索の式 (リンクやファイルに書く文字、vorlune-cli find --print-search と同じ)</source>
        <translation>This search&apos;s text (what a link or a file holds, as vorlune-cli find --print-search writes it)</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All of</translation>
    </message>
    <message>
        <source>どれか</source>
        <translation>Any of</translation>
    </message>
    <message>
        <source>すべて: どの条件も満たす。どれか: この組のどれかを満たす。除く: この組のどれも満たさない</source>
        <translation>All of: every condition holds. Any of: one of this group holds. None of: none of this group holds</translation>
    </message>
    <message>
        <source>尺度の範囲の条件を加えます。組ごとに、すべて・どれか・除くを満たす世界を探します</source>
        <translation>Adds a condition on a measure&apos;s range. Finds the worlds that meet each group: all of, any of, none of</translation>
    </message>
    <message>
        <source>除く</source>
        <translation>None of</translation>
    </message>
    <message>
        <source>条件 %1 は範囲が全体でどの世界にも成り立つので、「除く」の組ではどの世界も見つかりません</source>
        <translation>Condition %1 spans every value and holds for every world: in the &quot;none of&quot; group, no world is found</translation>
    </message>
    <message>
        <source>条件 (組ごとに: すべて・どれか・除く)</source>
        <translation>Conditions (in groups: all of, any of, none of)</translation>
    </message>
</context>
<context>
    <name>TSearchStatus</name>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>%1 / %2 を検索 · %3 個見つかりました · 毎秒 %4 シード · 残り %5</source>
        <translation>%1 / %2 searched · %3 found · %4 seeds a second · %5 left</translation>
    </message>
    <message>
        <source>上限の %1 個に達したので止めました (%2 / %3 を検索)</source>
        <translation>Stopped at the limit of %1 results (%2 / %3 searched)</translation>
    </message>
    <message>
        <source>停止しました: %1 個見つかりました</source>
        <translation>Stopped: %1 found</translation>
    </message>
    <message>
        <source>完了: %1 個見つかりました</source>
        <translation>Done: %1 found</translation>
    </message>
    <message>
        <source>%1 時間 %2 分</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 分 %2 秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>シードリストを読み込み中: %1 / %2 バイト</source>
        <translation>Reading the seed list: %1 / %2 bytes</translation>
    </message>
    <message>
        <source> · %1 位の%2: %3</source>
        <translation> · %2 at rank %1: %3</translation>
    </message>
    <message>
        <source>同じほど珍しい世界の数</source>
        <translation>worlds as rare</translation>
    </message>
    <message>
        <source>得点</source>
        <translation>score</translation>
    </message>
</context>
<context>
    <name>TSketchPanel</name>
    <message>
        <source>陸地</source>
        <translation>Any land</translation>
    </message>
    <message>
        <source>問わない</source>
        <translation>Don&apos;t care</translation>
    </message>
    <message>
        <source>ペンの太さ (セル)</source>
        <translation>Pen size (cells)</translation>
    </message>
    <message>
        <source>塗りつぶし</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>押した所と同じ色のつながった部分を塗ります</source>
        <translation>Fill the connected piece of the colour clicked</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>スケッチをすべて「問わない」に戻します (元に戻せます)</source>
        <translation>Sets every cell of the sketch back to &quot;don&apos;t care&quot; (can be undone)</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>元に戻す (Ctrl+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>やり直す (Ctrl+Shift+Z)</source>
        <translation>Redo (Ctrl+Shift+Z)</translation>
    </message>
    <message>
        <source>読み込む...</source>
        <translation>Load...</translation>
    </message>
    <message>
        <source>PNG・BMP・PPM の画像からスケッチを読み込みます</source>
        <translation>Load a sketch from a PNG, BMP or PPM picture</translation>
    </message>
    <message>
        <source>スケッチを読み込む</source>
        <translation>Load sketch</translation>
    </message>
    <message>
        <source>画像 (*.png *.bmp *.ppm);;すべてのファイル (*)</source>
        <translation>Pictures (*.png *.bmp *.ppm);;All files (*)</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>スケッチを PNG で保存します</source>
        <translation>Save the sketch as PNG</translation>
    </message>
    <message>
        <source>スケッチを保存</source>
        <translation>Save sketch</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>見つける世界の数</source>
        <translation>How many worlds to find</translation>
    </message>
    <message>
        <source>最も近い世界を探す</source>
        <translation>Find the nearest worlds</translation>
    </message>
    <message>
        <source>範囲の中でスケッチに最も近い世界を探します</source>
        <translation>Find the worlds of the range nearest to the sketch</translation>
    </message>
    <message>
        <source>件数</source>
        <translation>How many</translation>
    </message>
    <message>
        <source>ペン</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>ドラッグした所を塗ります</source>
        <translation>Paints where you drag</translation>
    </message>
    <message>
        <source>太さ %1</source>
        <translation>Size %1</translation>
    </message>
    <message>
        <source>表示中の地図から</source>
        <translation>From the map shown</translation>
    </message>
    <message>
        <source>詳細に表示中の世界の地図をスケッチにします (元に戻せます)</source>
        <translation>Makes the map of the world in the detail the sketch (Undo takes it back)</translation>
    </message>
</context>
<context>
    <name>TWallSource</name>
    <message>
        <source>すべての世界</source>
        <translation>All worlds</translation>
    </message>
    <message>
        <source>シードリスト</source>
        <translation>Seed list</translation>
    </message>
    <message>
        <source>お気に入り</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>検索結果</source>
        <translation>Search results</translation>
    </message>
    <message>
        <source>シードリストの読み込みを取り消しました</source>
        <translation>Reading the seed list was cancelled</translation>
    </message>
    <message>
        <source>シードリスト: %1 個のシード</source>
        <translation>Seed list: %1 seeds</translation>
    </message>
    <message>
        <source>一覧の並び順: 元の順、数値の多い順・少ない順、珍しい順</source>
        <translation>The order of the list: as listed, by a measure (most or least first), or the rarest first</translation>
    </message>
    <message>
        <source>元の順</source>
        <translation>As listed</translation>
    </message>
    <message>
        <source>%1の多い順</source>
        <translation>%1, most first</translation>
    </message>
    <message>
        <source>%1の少ない順</source>
        <translation>%1, least first</translation>
    </message>
    <message>
        <source>珍しい順</source>
        <translation>Rarest first</translation>
    </message>
    <message>
        <source>珍しい順に並べるには世界の統計 (census) が要ります (読み込み中か、ファイルがありません)</source>
        <translation>Sorting by rarity needs the census (it is being read, or there is no census file)</translation>
    </message>
    <message>
        <source>並べ替えています: %1... (Esc で取り消し)</source>
        <translation>Sorting: %1... (Esc cancels)</translation>
    </message>
    <message>
        <source>並べ替えを取り消しました</source>
        <translation>Sorting cancelled</translation>
    </message>
    <message>
        <source>並べ替えています: %1... %2 / %3</source>
        <translation>Sorting: %1... %2 of %3</translation>
    </message>
    <message>
        <source>並べ替えました: %1</source>
        <translation>Sorted: %1</translation>
    </message>
    <message>
        <source>壁に並べる世界: すべて、シードリスト、お気に入り、検索結果、世界の統計の記録 (各尺度の最も多い世界と少ない世界)</source>
        <translation>The worlds on the wall: all, a seed list, the favourites, the search&apos;s results, the census&apos;s records (the worlds with the most and the fewest of each measure)</translation>
    </message>
    <message>
        <source>記録</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>記録は世界の統計 (census) を読み込んでから並びます</source>
        <translation>The records come once the census is read</translation>
    </message>
    <message>
        <source>この世界の統計には記録がありません (vorlune-cli census --records で作れます)</source>
        <translation>This census holds no records (vorlune-cli census --records makes them)</translation>
    </message>
    <message>
        <source>記録: 各尺度の最も多い %1 個と少ない %1 個 (並び順で尺度ごとに並べ替えられます)</source>
        <translation>Records: the %1 worlds with the most and the %1 with the fewest of each measure (the order box sorts them by any measure)</translation>
    </message>
</context>
</TS>
